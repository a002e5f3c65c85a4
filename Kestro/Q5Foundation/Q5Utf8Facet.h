// The UTF-8 narrow/wide conversion facet: boost's utf8_codecvt_facet, declared
// in the framework's namespace (the implementation is compiled once, in
// Q5Utf8Facet.cpp). Wide units are taken one by one, so a surrogate pair is
// written as two three-byte sequences, as every reader of these bytes expects.
#pragma once

#define BOOST_UTF8_BEGIN_NAMESPACE                                                                                     \
    namespace Kestro {                                                                                                 \
    namespace q5detail {
#define BOOST_UTF8_END_NAMESPACE                                                                                       \
    }                                                                                                                  \
    }
#define BOOST_UTF8_DECL
#include <boost/detail/utf8_codecvt_facet.hpp>
#undef BOOST_UTF8_BEGIN_NAMESPACE
#undef BOOST_UTF8_END_NAMESPACE
#undef BOOST_UTF8_DECL
