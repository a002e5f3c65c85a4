/*
 * Turns a markup string into a Node tree, changes that tree in place at random and prints it back.
 * Reader is a recursive descent parser with one forward cursor, Write prints the tree by the same
 * kind of recursion, and Mutator owns the random generator the edits draw from. Mutate runs them
 * in order: read, seed, call Edit until enough edits have taken effect, write. Edit lists the
 * elements afresh on each call, because an earlier edit may have moved or freed the nodes that
 * older pointers named. Values and text travel as raw source, so nothing is escaped or unescaped
 * on the way.
 */
#include "tools/gallery-host/tests/MarkupMutator.h"

#include <cwctype>
#include <functional>
#include <utility>

namespace markup_mutation {

namespace {

// Colon and dot count as name characters, so x:Name or Grid.Row is read as one name. The first
// character gets no stricter test.
bool IsNameChar(wchar_t ch) { return std::iswalnum(ch) || ch == L':' || ch == L'.' || ch == L'_' || ch == L'-'; }

class Reader {
 public:
  explicit Reader(const std::wstring& text) : text_(text) {}

  bool Read(std::wstring* leading, Node* root) {
    // Prolog, comments and white space before the root stay as written.
    while (pos_ < text_.size()) {
      const size_t next = text_.find(L'<', pos_);
      if (next == std::wstring::npos) return false;
      if (text_.compare(next, 2, L"<?") == 0 || text_.compare(next, 4, L"<!--") == 0) {
        const size_t end = text_.find(text_.compare(next, 2, L"<?") == 0 ? L"?>" : L"-->", next);
        if (end == std::wstring::npos) return false;
        // The first character of the terminator tells which one was found: ?> is two characters
        // long, --> is three.
        pos_ = end + (text_[end] == L'?' ? 2 : 3);
        continue;
      }
      *leading = text_.substr(0, next);
      pos_ = next;
      // Reading stops at the end of the root. What follows it is neither checked nor kept, so it
      // does not come back in the written text.
      return Element(root, 0);
    }
    return false;
  }

 private:
  // Expects the cursor on < and on success leaves it just past the element, so the content loop
  // can read one child after another. On false the node may be half filled.
  bool Element(Node* node, int depth) {
    // The root has depth 0, so 401 levels can be read and the next one fails. This bounds the
    // recursion.
    if (depth > 400 || text_[pos_] != L'<') return false;
    ++pos_;
    node->name = Name();
    // A < with no name after it, as in <!DOCTYPE or a <? inside the content, ends the read here.
    if (node->name.empty()) return false;
    for (;;) {
      Space();
      if (pos_ >= text_.size()) return false;
      if (text_.compare(pos_, 2, L"/>") == 0) {
        pos_ += 2;
        return true;
      }
      if (text_[pos_] == L'>') {
        ++pos_;
        break;
      }
      Attribute attribute;
      attribute.name = Name();
      Space();
      if (attribute.name.empty() || pos_ >= text_.size() || text_[pos_] != L'=') return false;
      ++pos_;
      Space();
      if (pos_ >= text_.size() || (text_[pos_] != L'"' && text_[pos_] != L'\'')) return false;
      attribute.quote = text_[pos_++];
      // Only the quote that opened the value closes it, so the other quote, < and > may stand
      // inside: title='say "hi"' gives say "hi".
      const size_t end = text_.find(attribute.quote, pos_);
      if (end == std::wstring::npos) return false;
      attribute.value = text_.substr(pos_, end - pos_);
      pos_ = end + 1;
      node->attributes.push_back(std::move(attribute));
    }
    // Content up to the matching end tag.
    for (;;) {
      if (pos_ >= text_.size()) return false;
      if (text_.compare(pos_, 2, L"</") == 0) {
        pos_ += 2;
        const std::wstring name = Name();
        Space();
        if (name != node->name || pos_ >= text_.size() || text_[pos_] != L'>') return false;
        ++pos_;
        return true;
      }
      Node child;
      if (text_.compare(pos_, 4, L"<!--") == 0 || text_.compare(pos_, 9, L"<![CDATA[") == 0) {
        // The third character tells the two apart, a dash in a comment and a bracket in CDATA.
        // Both closers are three characters long, hence end + 3 in either case.
        const bool comment = text_[pos_ + 2] == L'-';
        const size_t end = text_.find(comment ? L"-->" : L"]]>", pos_);
        if (end == std::wstring::npos) return false;
        child.isText = true;
        child.text = text_.substr(pos_, end + 3 - pos_);
        pos_ = end + 3;
      } else if (text_[pos_] == L'<') {
        if (!Element(&child, depth + 1)) return false;
      } else {
        const size_t end = text_.find(L'<', pos_);
        // With no further < there can be no end tag for this element, so the read fails.
        if (end == std::wstring::npos) return false;
        child.isText = true;
        child.text = text_.substr(pos_, end - pos_);
        pos_ = end;
      }
      node->children.push_back(std::move(child));
    }
  }

  std::wstring Name() {
    const size_t start = pos_;
    while (pos_ < text_.size() && IsNameChar(text_[pos_])) ++pos_;
    return text_.substr(start, pos_ - start);
  }
  void Space() {
    while (pos_ < text_.size() && std::iswspace(text_[pos_])) ++pos_;
  }

  // Held by reference: the string must outlive the Reader.
  const std::wstring& text_;
  size_t pos_ = 0;
};

// Both tags are printed from the one name, so they match whatever an edit did to it. An element
// without children comes out self-closing even if it was read as a start and end tag.
void Write(const Node& node, std::wstring* out) {
  if (node.isText) {
    *out += node.text;
    return;
  }
  *out += L'<';
  *out += node.name;
  for (const Attribute& attribute : node.attributes) {
    *out += L' ';
    *out += attribute.name;
    *out += L'=';
    *out += attribute.quote;
    *out += attribute.value;
    *out += attribute.quote;
  }
  if (node.children.empty()) {
    *out += L"/>";
    return;
  }
  *out += L'>';
  for (const Node& child : node.children) Write(child, out);
  *out += L"</";
  *out += node.name;
  *out += L'>';
}

// Every element of the tree with its parent (NULL for the root), in document
// order. Pointers stay valid until the tree changes.
struct Place {
  Node* node;
  Node* parent;
};
// A parent is listed before its children, so an element root is at index 0 and the list is not
// empty; Edit picks from it without checking. Text nodes are left out, so no edit picks one as its
// element.
void Collect(Node* node, Node* parent, std::vector<Place>* places) {
  if (node->isText) return;
  places->push_back({node, parent});
  for (Node& child : node->children) Collect(&child, node, places);
}

// Among these are both ends of the signed 32-bit range, and 4294967296, one past the largest
// unsigned 32-bit value.
const wchar_t* const kExtremeNumbers[] = {L"0",   L"-1",        L"2147483647", L"1e308",      L"NaN",
                                          L"-0",  L"1e-308",    L"-2147483648", L"Infinity", L"4294967296"};

// None of these contains a double quote, so the brace edit can write each of them between double
// quotes.
const wchar_t* const kBraceValues[] = {
    L"{x:Null}",
    L"{StaticResource missing}",
    L"{x:Static SystemColors.WindowBrush}",
    L"{x:Static SystemColors.}",
    L"{x:Static {x:Static {x:Static SystemColors.ControlBrush}}}",
    L"{",
    L"}",
    L"{}",
    L"{StaticResource {x:Null}}",
    L"{x:Static AmbientColors.Accent}",
    L"{Binding Width}",
};

const wchar_t* const kNestingContainers[] = {L"Border", L"StackPanel", L"Grid", L"DockPanel", L"Viewbox"};
// An element with one of these names is nested in Span instead of a container from the list above.
const wchar_t* const kInlineTags[] = {L"Run", L"Bold", L"Italic", L"Underline", L"Span", L"Hyperlink", L"LineBreak"};

// Scripts that lean on the engine: timeouts by the thousand, trees parsed
// from inside a script (their own markup too), named elements written with
// values of every kind, objects made by every tag. $NAME stands for a name
// the mutant's tree carries (or one it does not).
const wchar_t* const kScripts[] = {
    L"var n = 0; function t() { if (++n < 300) setTimeout(t, 0); } setTimeout(t, 0);",
    L"for (var i = 0; i < 2000; i++) setTimeout(function () {}, i % 7);",
    L"var id = setTimeout(function () { debugLog('late'); }, 1); clearTimeout(id); clearTimeout(id); clearTimeout(-1);",
    L"try { var r = MarkupContext.Parse('<Border Width=\"5\"/>'); debugLog(r); } catch (e) {}",
    L"function again(d) { if (d > 0) { try { MarkupContext.Parse('<StackPanel><ktp:Script "
    L"xmlns:ktp=\"urn:kestro-markup\">var q = 1;</ktp:Script></StackPanel>'); } catch (e) {} again(d - 1); } } "
    L"again(20);",
    L"var e = getObject('$NAME'); if (e) { try { e.Width = -1; e.Height = 1e308; e.Margin = 'NaN'; e.Name = 'gone'; } "
    L"catch (x) {} } debugLog(getObject('$NAME'));",
    L"var tags = ['Grid', 'Border', 'TextBlock', 'Button', 'ScrollViewer', 'Nothing', '', 'ktp:Script']; "
    L"for (var i in tags) { try { debugLog(MarkupContext.CreateObject(tags[i])); } catch (x) {} }",
    L"try { MarkupContext.SetHandler(function () { throw 1; }); MarkupContext.SetMethod(null, null); "
    L"MarkupContext.FreezeUpdates(); MarkupContext.UnfreezeUpdates(); MarkupContext.UnfreezeUpdates(); } catch (x) {}",
    L"debugLog(MarkupContext.ValidateXML('<Grid><Nothing/></Grid>')); debugLog(MarkupContext.ValidateXML('<a'));",
    L"setTimeout(function () { try { MarkupContext.Parse('<TextBlock Text=\"x\"/>'); } catch (x) {} }, 0);",
    L"this is not a script (",
};

class Mutator {
 public:
  explicit Mutator(unsigned seed) : random_(seed) {}

  // Uniform over 0 to n - 1. For n of 1 or less it returns 0 without a draw, so callers must rule
  // out an empty list before indexing with it. Adding, removing or reordering draws changes the
  // mutant a given seed yields.
  int Pick(int n) { return n <= 1 ? 0 : std::uniform_int_distribution<int>(0, n - 1)(random_); }
  // The length is deduced from the array, so a table can grow without a count to update, though
  // that shifts which entry a seed picks.
  template <typename T, size_t N>
  const T& PickFrom(const T (&items)[N]) {
    return items[Pick(static_cast<int>(N))];
  }

  // One edit; its word, or empty when it found nothing to change.
  std::string Edit(Node* root) {
    std::vector<Place> places;
    Collect(root, nullptr, &places);
    // The draw is 0 to 11: the number edit owns two of the twelve values, and 11 falls to the
    // script in default. A new case needs a larger count here.
    switch (Pick(12)) {
      case 0: {  // swap two elements' tags
        if (places.size() < 2) return {};
        // Both draws may hit the same element, or two with equal tags; the edit is reported all
        // the same.
        Node* a = places[Pick(static_cast<int>(places.size()))].node;
        Node* b = places[Pick(static_cast<int>(places.size()))].node;
        std::swap(a->name, b->name);
        return "swap-tags";
      }
      case 1: {  // double an element
        const Place place = places[Pick(static_cast<int>(places.size()))];
        // The root has no sibling list to be doubled in.
        if (place.parent == nullptr) return {};
        auto& siblings = place.parent->children;
        // Siblings are stored by value in the parent's vector, so comparing addresses turns the
        // pointer into the index that insert needs.
        for (size_t i = 0; i < siblings.size(); ++i) {
          if (&siblings[i] != place.node) continue;
          // The copy is deep, so a Name inside it then occurs twice in the tree. After the insert
          // place.node must not be used, since the siblings have shifted or been reallocated.
          Node copy = siblings[i];
          siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(i), std::move(copy));
          return "double-element";
        }
        return {};
      }
      case 2: {  // drop an element
        const Place place = places[Pick(static_cast<int>(places.size()))];
        if (place.parent == nullptr) return {};
        auto& siblings = place.parent->children;
        for (size_t i = 0; i < siblings.size(); ++i) {
          if (&siblings[i] != place.node) continue;
          siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(i));
          return "drop-element";
        }
        return {};
      }
      case 3: {  // an attribute moved or copied to another element
        Attribute* attribute = AnyAttribute(places);
        if (attribute == nullptr) return {};
        Node* target = places[Pick(static_cast<int>(places.size()))].node;
        // The source keeps its attribute. The target may be the same element or already have that
        // name, so one start tag can end up with Width twice.
        target->attributes.push_back(*attribute);
        return "copy-attribute";
      }
      case 4: {  // drop an attribute
        Node* node = places[Pick(static_cast<int>(places.size()))].node;
        if (node->attributes.empty()) return {};
        // Unlike the edits that go through AnyAttribute, this one can also remove an xmlns
        // declaration.
        node->attributes.erase(node->attributes.begin() + Pick(static_cast<int>(node->attributes.size())));
        return "drop-attribute";
      }
      case 5: {  // two attributes exchange their values
        Attribute* a = AnyAttribute(places);
        Attribute* b = AnyAttribute(places);
        if (a == nullptr || b == nullptr) return {};
        std::swap(a->value, b->value);
        // The quote travels with its value, because a value read between single quotes may contain
        // a double quote and the reverse.
        std::swap(a->quote, b->quote);
        return "swap-values";
      }
      case 6:
      case 7: {  // a number replaced by an extreme text
        Attribute* attribute = AnyAttribute(places, true);
        if (attribute == nullptr) return {};
        std::wstring& value = attribute->value;
        std::vector<std::pair<size_t, size_t>> numbers;
        // Collects runs of digits and dots that start with a digit, as offset and length. For
        // "1.5,20" these are (0, 3) and (4, 2); replacing the second by NaN gives "1.5,NaN". A
        // minus sign is outside the run, so "-5" can become "--1".
        for (size_t i = 0; i < value.size();) {
          if (std::iswdigit(value[i])) {
            const size_t start = i;
            while (i < value.size() && (std::iswdigit(value[i]) || value[i] == L'.')) ++i;
            numbers.emplace_back(start, i - start);
          } else {
            ++i;
          }
        }
        if (numbers.empty()) return {};
        const auto& number = numbers[Pick(static_cast<int>(numbers.size()))];
        value.replace(number.first, number.second, PickFrom(kExtremeNumbers));
        return "number";
      }
      case 8: {  // an element nested deep in containers of one kind
        const Place place = places[Pick(static_cast<int>(places.size()))];
        bool inlineTag = false;
        for (const wchar_t* tag : kInlineTags) inlineTag = inlineTag || place.node->name == tag;
        const int depths[] = {40, 256, 1000};
        const int depth = depths[Pick(3)];
        const std::wstring container = inlineTag ? L"Span" : PickFrom(kNestingContainers);
        // The element is moved out, wrapped from the inside outwards, and the outermost container
        // is put back in the same slot. The parent's vector therefore stays as it is, and the root
        // can be nested too. A depth of 1000 is more than Reader would accept, but the mutant is
        // not read again here.
        Node inner = std::move(*place.node);
        for (int i = 0; i < depth; ++i) {
          Node outer;
          outer.name = container;
          outer.children.push_back(std::move(inner));
          inner = std::move(outer);
        }
        *place.node = std::move(inner);
        return "nest";
      }
      case 9: {  // a brace expression for a value
        Attribute* attribute = AnyAttribute(places);
        if (attribute == nullptr) return {};
        attribute->value = PickFrom(kBraceValues);
        attribute->quote = L'"';
        return "brace";
      }
      case 10: {  // an empty value
        Attribute* attribute = AnyAttribute(places);
        if (attribute == nullptr) return {};
        attribute->value.clear();
        return "empty-value";
      }
      default: {  // a script beside the tree
        std::wstring code = PickFrom(kScripts);
        const size_t token = code.find(L"$NAME");
        if (token != std::wstring::npos) code.replace(token, 5, NamedElement(places));
        Node script;
        script.name = L"ktp:Script";
        script.attributes.push_back({L"xmlns:ktp", L"urn:kestro-markup", L'"'});
        Node text;
        text.isText = true;
        // CDATA lets the script keep its < and quotes unescaped, and as a text node it is written
        // exactly as built.
        text.text = L"<![CDATA[" + code + L"]]>";
        script.children.push_back(std::move(text));
        Node* panel = root;
        // The script is appended to the root only if the root's first child is an element. A root
        // that is empty or starts with text, which includes white space and comments, is first
        // wrapped in a StackPanel that then holds both.
        if (root->children.empty() || root->children.front().isText) {
          Node wrapper;
          wrapper.name = L"StackPanel";
          wrapper.children.push_back(std::move(*root));
          *root = std::move(wrapper);
          panel = root;
        }
        panel->children.push_back(std::move(script));
        return "script";
      }
    }
  }

 private:
  // Every eligible attribute is equally likely, so an element with many is hit more often.
  // Namespace declarations are passed over, and null means nothing qualified. The pointer leads
  // into the tree and lasts only until that element's attributes or the nodes around it change.
  Attribute* AnyAttribute(std::vector<Place>& places, bool withDigits = false) {
    std::vector<Attribute*> all;
    for (Place& place : places) {
      for (Attribute& attribute : place.node->attributes) {
        if (attribute.name.compare(0, 5, L"xmlns") == 0) continue;
        if (withDigits && attribute.value.find_first_of(L"0123456789") == std::wstring::npos) continue;
        all.push_back(&attribute);
      }
    }
    return all.empty() ? nullptr : all[Pick(static_cast<int>(all.size()))];
  }

  std::wstring NamedElement(std::vector<Place>& places) {
    // The first entry keeps the list from being empty and is the name the tree may lack: with two
    // named elements it is drawn one time in three.
    std::vector<std::wstring> names = {L"absent"};
    for (Place& place : places) {
      for (Attribute& attribute : place.node->attributes) {
        if (attribute.name == L"Name" || attribute.name == L"x:Name") names.push_back(attribute.value);
      }
    }
    return names[Pick(static_cast<int>(names.size()))];
  }

  std::mt19937 random_;
};

}  // namespace

bool ReadMarkup(const std::wstring& text, std::wstring* leading, Node* root) {
  // Both outputs are reset first, but a failed read can still leave them partly filled, so use
  // them only on true.
  leading->clear();
  *root = Node();
  return Reader(text).Read(leading, root);
}

std::wstring WriteMarkup(const std::wstring& leading, const Node& root) {
  // White space inside tags is not kept: <A  x='1'></A> comes back as <A x='1'/>.
  std::wstring out = leading;
  Write(root, &out);
  return out;
}

Mutant Mutate(const std::wstring& sample, unsigned seed) {
  Mutant mutant;
  std::wstring leading;
  Node root;
  if (!ReadMarkup(sample, &leading, &root)) {
    mutant.text = sample;
    mutant.edits.push_back("unread");
    return mutant;
  }
  Mutator mutator(seed);
  const int edits = 1 + mutator.Pick(3);
  // An edit that finds nothing to change uses up a try but is not counted. The limit ends the loop
  // for trees that offer little, such as a lone element without attributes, so fewer edits than
  // drawn are possible.
  for (int tries = 0; static_cast<int>(mutant.edits.size()) < edits && tries < 20; ++tries) {
    std::string edit = mutator.Edit(&root);
    if (!edit.empty()) mutant.edits.push_back(std::move(edit));
  }
  mutant.text = WriteMarkup(leading, root);
  return mutant;
}

}  // namespace markup_mutation
