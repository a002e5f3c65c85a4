/*
 * Compiles boost's UTF-8 conversion facet into Kestro::q5detail, the namespace in which the header
 * declares it.
 */
#include "Kestro/Q5Foundation/Q5Utf8Facet.h"

// The header undefines these macros after use, so they are set again for the implementation.
#define BOOST_UTF8_BEGIN_NAMESPACE                                                                                     \
    namespace Kestro {                                                                                                 \
    namespace q5detail {
#define BOOST_UTF8_END_NAMESPACE                                                                                       \
    }                                                                                                                  \
    }
#define BOOST_UTF8_DECL
#include <boost/detail/utf8_codecvt_facet.ipp>
