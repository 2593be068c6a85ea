/*
 * Holds screen codes in a fixed five-slot array; Push throws when full, while Pop and Top answer
 * EmptyCode when empty.
 */
#include "app/voStack.h"

#include "app/voInternalError.h"

void TClassicStack::Push(int code) {
  if (Count == Capacity) throw TInternalError("voStack", "the form stack is full");
  Codes[Count++] = code;
}

int TClassicStack::Pop() {
  if (Count == 0) return EmptyCode;
  return Codes[--Count];
}

int TClassicStack::Top() const { return Count == 0 ? EmptyCode : Codes[Count - 1]; }

// Searches from the top down.
bool TClassicStack::Contains(int code) const {
  for (int i = Count - 1; i >= 0; --i)
    if (Codes[i] == code) return true;
  return false;
}
