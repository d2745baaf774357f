#include "macro/arglist.h"

namespace vorax {
namespace {

std::unique_ptr<ArgNode> MakeNode(uint16_t kind) {
  auto node = std::make_unique<ArgNode>();
  node->kind = kind;
  return node;
}

int32_t Low16(int32_t number) { return number & 0xFFFF; }

}  // namespace

void ArgList::Add(bool prepend, std::unique_ptr<ArgNode> node) {
  if (prepend || !first_) {
    node->next = std::move(first_);
    first_ = std::move(node);
    return;
  }
  ArgNode* last = first_.get();
  while (last->next) last = last->next.get();
  last->next = std::move(node);
}

void ArgList::AddText(bool prepend, const std::string& text) {
  auto node = MakeNode(ARG_TEXT);
  node->text = text;
  Add(prepend, std::move(node));
}

void ArgList::AddNumber(bool prepend, int32_t number) {
  auto node = MakeNode(ARG_NUMBER);
  node->value = Low16(number);
  Add(prepend, std::move(node));
}

void ArgList::AddNamedNumber(bool prepend, const std::string& name, int32_t number) {
  auto node = MakeNode(ARG_NAMED_NUMBER);
  node->text = name;
  node->value = Low16(number);
  Add(prepend, std::move(node));
}

void ArgList::AddNamedText(bool prepend, const std::string& name, const std::string& text) {
  auto node = MakeNode(ARG_NAMED_TEXT);
  node->text = name;
  node->text2 = text;
  Add(prepend, std::move(node));
}

ArgValue ArgList::NextArg() {
  for (ArgNode* node = first_.get(); node; node = node->next.get()) {
    if (node->consumed) continue;
    node->consumed = true;
    ArgValue v;
    v.kind = node->kind;
    v.value = node->value;
    v.text = node->text;
    v.text2 = node->text2;
    return v;
  }
  return {};
}

void ArgList::FreeArgList() {
  // Unlinked one by one so that a long list does not recurse in the destructors.
  while (first_) first_ = std::move(first_->next);
}

}  // namespace vorax
