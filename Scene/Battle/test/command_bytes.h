// Script commands written as raw bytes for the dispatcher: the id, then words and text
// fields, so a test also checks the operand layout of its id.
#pragma once
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

struct Cmd {
  explicit Cmd(uint32_t id) { Word(id); }
  Cmd& Word(uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
    return *this;
  }
  Cmd& Words(std::initializer_list<uint32_t> words) {
    for (uint32_t w : words) Word(w);
    return *this;
  }
  Cmd& Text(const char* text, size_t size) {
    const size_t n = std::strlen(text);
    bytes.insert(bytes.end(), text, text + n);
    bytes.insert(bytes.end(), size - n, 0);
    return *this;
  }
  std::vector<uint8_t> bytes;
};

inline uint32_t W(int32_t v) { return static_cast<uint32_t>(v); }
