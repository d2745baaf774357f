// Argument lists: typed nodes that carry the operands of DATA, LIST, MACRO, LOCAL and
// macro calls from where they are parsed to where they are used.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace vorax {

enum : uint16_t {
  ARG_TEXT = 256,
  ARG_NUMBER = 257,
  ARG_NAMED_NUMBER = 258,
  ARG_NAMED_TEXT = 260,
};

struct ArgNode {
  std::string text;
  std::string text2;
  uint16_t kind = 0;
  int32_t value = -1;  // the number, kept as its low 16 bits (zero-extended)
  bool consumed = false;
  std::unique_ptr<ArgNode> next;
};

// What NextArg hands out.
struct ArgValue {
  uint16_t kind = 0;  // 0 when every node has been read
  int32_t value = -1;
  std::string text;
  std::string text2;
};

class ArgList {
 public:
  ArgList() = default;
  ArgList(const ArgList&) = delete;
  ArgList& operator=(const ArgList&) = delete;
  ~ArgList() { FreeArgList(); }

  // Adds a node at the front (prepend) or the end.
  void AddText(bool prepend, const std::string& text);
  void AddNumber(bool prepend, int32_t number);
  void AddNamedNumber(bool prepend, const std::string& name, int32_t number);
  void AddNamedText(bool prepend, const std::string& name, const std::string& text);

  // Returns the first node not read yet and marks it read; kind 0 when none is left.
  ArgValue NextArg();
  // Frees every node.
  void FreeArgList();
  bool empty() const { return first_ == nullptr; }

 private:
  void Add(bool prepend, std::unique_ptr<ArgNode> node);

  std::unique_ptr<ArgNode> first_;
};

}  // namespace vorax
