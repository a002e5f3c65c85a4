#pragma once
// Mutants of well-formed markup for the engine's hostile run: a sample is
// read into a small element tree, changed by a few random edits (tags and
// attributes swapped, doubled and dropped; numbers replaced by extreme
// texts; elements nested deep; brace expressions; scripts) and written back
// as text. The same sample, seed and count give the same mutant everywhere,
// so a failing case is found again by its number.
//
// The reader takes what the gallery's samples are (elements, attributes in
// either quote, text, comments, CDATA, entities left as written); text it
// cannot read comes back unchanged, which is still a case.

#include <random>
#include <string>
#include <vector>

namespace markup_mutation {

struct Attribute {
  std::wstring name;
  std::wstring value;  // as written, entities included
  wchar_t quote = L'"';
};

struct Node {
  bool isText = false;
  std::wstring text;  // a text node as written (comments and CDATA included)
  std::wstring name;
  std::vector<Attribute> attributes;
  std::vector<Node> children;
};

// The root element of the text, with what precedes it (a prolog) kept as
// leading text; false when the text is not a tree this reader knows.
bool ReadMarkup(const std::wstring& text, std::wstring* leading, Node* root);
std::wstring WriteMarkup(const std::wstring& leading, const Node& root);

// What a mutant was made with, for the failure message.
struct Mutant {
  std::wstring text;
  std::vector<std::string> edits;  // one word per edit
};

// The sample changed by one to three edits chosen by the seed.
Mutant Mutate(const std::wstring& sample, unsigned seed);

}  // namespace markup_mutation
