#pragma once
// The scan event: a key comes first as its virtual-key code (0x100 plus the
// system's virtual-key number), then, unless a handler consumed it, as the
// characters it types.
#include <cstdint>

class QKeyEvent;

constexpr int32_t kbBackspace = 0x105;
constexpr int32_t kbTab = 0x106;
constexpr int32_t kbEnter = 0x108;
constexpr int32_t kbEsc = 0x10F;
constexpr int32_t kbEnd = 0x113;
constexpr int32_t kbHome = 0x114;
constexpr int32_t kbLeft = 0x115;
constexpr int32_t kbUp = 0x116;
constexpr int32_t kbRight = 0x117;
constexpr int32_t kbDown = 0x118;
constexpr int32_t kbInsert = 0x11A;
constexpr int32_t kbDelete = 0x11B;

// The scan code of a key event, 0 for keys that only type characters.
int32_t ScanCode(const QKeyEvent &event);
