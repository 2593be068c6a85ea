#pragma once
// The screens that are open in the main window, in the order they return when closed.
// Code 0 (no screen) stays at the bottom for the whole run.

class TClassicStack {
public:
  static constexpr int Capacity = 5;
  // What Pop answers on an empty stack: a value that names no screen.
  static constexpr int EmptyCode = 4;

  TClassicStack() = default;
  void Clear() { Count = 0; }
  // Throws TInternalError "the form stack is full" when it already holds five codes.
  void Push(int code);
  int Pop();
  int Top() const;
  bool Contains(int code) const;
  int Size() const { return Count; }
  // Bottom to top, for tests and messages.
  int At(int position) const { return Codes[position]; }

private:
  int Codes[Capacity] = {};
  int Count = 0;
};
