#pragma once
// CList<TYPE, ARG_TYPE>: a doubly linked list walked with POSITION values,
// and its typed forms CPtrList, CObList, CStringList.
//
// A POSITION names one node and stays valid until that node is removed.
// GetNext/GetPrev return the element at the position and move it on (to NULL
// past either end). Head and tail accessors and position accessors throw
// CInvalidArgException on an empty list or a NULL position. nBlockSize is
// accepted for the platform's signature; nodes are allocated one by one. Not
// synchronised.

#include <windows.h>

#include <utility>

#include "platform/collections/CollectionElements.h"
#include "platform/core/Exception.h"
#include "platform/core/Object.h"

template <class TYPE, class ARG_TYPE = const TYPE&>
class CList : public CObject {
 public:
  explicit CList(INT_PTR nBlockSize = 10) { (void)nBlockSize; }
  ~CList() override { RemoveAll(); }

  INT_PTR GetCount() const { return m_nCount; }
  INT_PTR GetSize() const { return m_nCount; }
  BOOL IsEmpty() const { return m_nCount == 0; }

  TYPE& GetHead() { return CheckNotEmpty(m_pHead)->data; }
  const TYPE& GetHead() const { return CheckNotEmpty(m_pHead)->data; }
  TYPE& GetTail() { return CheckNotEmpty(m_pTail)->data; }
  const TYPE& GetTail() const { return CheckNotEmpty(m_pTail)->data; }

  TYPE RemoveHead();
  TYPE RemoveTail();
  POSITION AddHead(ARG_TYPE newElement) { return LinkBefore(m_pHead, newElement); }
  POSITION AddTail(ARG_TYPE newElement) { return LinkAfter(m_pTail, newElement); }
  void RemoveAll();

  POSITION GetHeadPosition() const { return ToPosition(m_pHead); }
  POSITION GetTailPosition() const { return ToPosition(m_pTail); }
  TYPE& GetNext(POSITION& rPosition) {
    Node* node = NodeOf(rPosition);
    rPosition = ToPosition(node->next);
    return node->data;
  }
  const TYPE& GetNext(POSITION& rPosition) const {
    const Node* node = NodeOf(rPosition);
    rPosition = ToPosition(node->next);
    return node->data;
  }
  TYPE& GetPrev(POSITION& rPosition) {
    Node* node = NodeOf(rPosition);
    rPosition = ToPosition(node->prev);
    return node->data;
  }
  const TYPE& GetPrev(POSITION& rPosition) const {
    const Node* node = NodeOf(rPosition);
    rPosition = ToPosition(node->prev);
    return node->data;
  }

  TYPE& GetAt(POSITION position) { return NodeOf(position)->data; }
  const TYPE& GetAt(POSITION position) const { return NodeOf(position)->data; }
  void SetAt(POSITION position, ARG_TYPE newElement) { NodeOf(position)->data = newElement; }
  void RemoveAt(POSITION position);

  // Insert next to an existing node; a NULL position inserts at the head
  // (InsertBefore) or the tail (InsertAfter).
  POSITION InsertBefore(POSITION position, ARG_TYPE newElement) {
    return LinkBefore(position == nullptr ? m_pHead : NodeOf(position), newElement);
  }
  POSITION InsertAfter(POSITION position, ARG_TYPE newElement) {
    return LinkAfter(position == nullptr ? m_pTail : NodeOf(position), newElement);
  }

  // The first node after startAfter (from the head when NULL) whose element
  // equals searchValue; NULL when none does.
  POSITION Find(ARG_TYPE searchValue, POSITION startAfter = nullptr) const;
  // The node at a zero-based index; NULL when the index is out of range.
  POSITION FindIndex(INT_PTR nIndex) const;

  void Serialize(CArchive& ar) override;

 private:
  struct Node {
    Node* next;
    Node* prev;
    TYPE data;
  };

  static POSITION ToPosition(Node* node) { return reinterpret_cast<POSITION>(node); }
  static Node* NodeOf(POSITION position) {
    if (position == nullptr) AfxThrowInvalidArgException();
    return reinterpret_cast<Node*>(position);
  }
  static Node* CheckNotEmpty(Node* node) {
    if (node == nullptr) AfxThrowInvalidArgException();
    return node;
  }
  POSITION LinkBefore(Node* before, ARG_TYPE newElement);
  POSITION LinkAfter(Node* after, ARG_TYPE newElement);
  void Unlink(Node* node);

  Node* m_pHead = nullptr;
  Node* m_pTail = nullptr;
  INT_PTR m_nCount = 0;
};

template <class TYPE, class ARG_TYPE>
POSITION CList<TYPE, ARG_TYPE>::LinkBefore(Node* before, ARG_TYPE newElement) {
  Node* node = new Node{before, before ? before->prev : nullptr, TYPE(newElement)};
  if (node->prev != nullptr) {
    node->prev->next = node;
  } else {
    m_pHead = node;
  }
  if (before != nullptr) {
    before->prev = node;
  } else {
    m_pTail = node;
  }
  ++m_nCount;
  return ToPosition(node);
}

template <class TYPE, class ARG_TYPE>
POSITION CList<TYPE, ARG_TYPE>::LinkAfter(Node* after, ARG_TYPE newElement) {
  Node* node = new Node{after ? after->next : nullptr, after, TYPE(newElement)};
  if (node->next != nullptr) {
    node->next->prev = node;
  } else {
    m_pTail = node;
  }
  if (after != nullptr) {
    after->next = node;
  } else {
    m_pHead = node;
  }
  ++m_nCount;
  return ToPosition(node);
}

template <class TYPE, class ARG_TYPE>
void CList<TYPE, ARG_TYPE>::Unlink(Node* node) {
  (node->prev ? node->prev->next : m_pHead) = node->next;
  (node->next ? node->next->prev : m_pTail) = node->prev;
  --m_nCount;
  delete node;
}

template <class TYPE, class ARG_TYPE>
TYPE CList<TYPE, ARG_TYPE>::RemoveHead() {
  Node* node = CheckNotEmpty(m_pHead);
  TYPE value(std::move(node->data));
  Unlink(node);
  return value;
}

template <class TYPE, class ARG_TYPE>
TYPE CList<TYPE, ARG_TYPE>::RemoveTail() {
  Node* node = CheckNotEmpty(m_pTail);
  TYPE value(std::move(node->data));
  Unlink(node);
  return value;
}

template <class TYPE, class ARG_TYPE>
void CList<TYPE, ARG_TYPE>::RemoveAt(POSITION position) {
  Unlink(NodeOf(position));
}

template <class TYPE, class ARG_TYPE>
void CList<TYPE, ARG_TYPE>::RemoveAll() {
  for (Node* node = m_pHead; node != nullptr;) {
    Node* next = node->next;
    delete node;
    node = next;
  }
  m_pHead = m_pTail = nullptr;
  m_nCount = 0;
}

template <class TYPE, class ARG_TYPE>
POSITION CList<TYPE, ARG_TYPE>::Find(ARG_TYPE searchValue, POSITION startAfter) const {
  Node* node = startAfter == nullptr ? m_pHead : NodeOf(startAfter)->next;
  for (; node != nullptr; node = node->next) {
    if (CompareElements(&node->data, &searchValue)) return ToPosition(node);
  }
  return nullptr;
}

template <class TYPE, class ARG_TYPE>
POSITION CList<TYPE, ARG_TYPE>::FindIndex(INT_PTR nIndex) const {
  if (nIndex < 0 || nIndex >= m_nCount) return nullptr;
  Node* node = m_pHead;
  while (nIndex-- > 0) node = node->next;
  return ToPosition(node);
}

// The typed forms: thin names for the template.
class CPtrList : public CList<void*, void*> {
 public:
  using CList::CList;
};
class CObList : public CList<CObject*, CObject*> {
 public:
  using CList::CList;
};
class CStringList : public CList<CString, const CString&> {
 public:
  using CList::CList;
};

#define PLATFORM_COLLECTIONS_LIST_DECLARED
#include "platform/collections/CollectionSerialize.h"
