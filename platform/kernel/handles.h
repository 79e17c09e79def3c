// The layer's handle tables. A handle's value packs the slot (bits 0-15, plus one), a generation
// (bits 16-27) and the kind (bits 28-31): a stale handle (its slot since freed or reused), a forged
// one, or a handle of another kind is not found, and the caller answers its kind's failure value
// and last error. The kinds are listed here, so no two kinds can give the same value.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <utility>
#include <vector>

namespace plat {

enum class HandleKind : uintptr_t {
  Window = 1,
  Gdi = 2,  // pens, brushes, fonts, bitmaps, palettes, regions and DCs
  Menu = 3,
  Accelerator = 4,
  AviFile = 5,
  AviStream = 6,
  FrameGetter = 7,
  DrawDib = 8,
  WaveOut = 9,
};

template <typename T, HandleKind Kind, typename Owner = std::unique_ptr<T>>
class HandleTable {
 public:
  static constexpr size_t kSlots = 0xFFFF;          // slot + 1 must fit the low 16 bits
  static constexpr uint32_t kGenerations = 0xFFF;   // 1..4095, never 0

  // From now on, handles below 0x10000 (the 16-bit platform's window handles): the slot times four,
  // with no generation, from slots never used before while there are any. Handles already given
  // keep their form.
  void UseShortHandles(bool on) { short_ = on; }

  // Takes the item and answers its handle; null when every slot is taken.
  void* Add(Owner item) {
    size_t i;
    if (short_ && slots_.size() < kShortSlots) {
      // A fresh slot, so that a short handle (which has no generation) is not soon given again.
      i = slots_.size();
      slots_.emplace_back();
    } else if (!free_.empty()) {
      // The slot freed longest ago: a handle has to go through every free slot's generations
      // before its value can come back.
      i = free_.front();
      free_.pop_front();
    } else {
      if (slots_.size() == kSlots) return nullptr;
      i = slots_.size();
      slots_.emplace_back();
    }
    Slot& s = slots_[i];
    s.generation = s.generation % kGenerations + 1;
    s.item = std::move(item);
    s.short_handle = short_ && i < kShortSlots;
    return HandleOf(i);
  }

  T* Find(const void* h) const {
    const Slot* s = SlotOf(h);
    return s ? &*s->item : nullptr;
  }
  // The owner itself, for a table whose items others may share (GDI objects selected into a DC).
  const Owner* FindOwner(const void* h) const {
    const Slot* s = SlotOf(h);
    return s ? &s->item : nullptr;
  }

  // Takes the item out; its handle is stale from now on. Answers the owner (empty for a handle
  // that was not found), so the caller decides when the item goes.
  Owner Remove(const void* h) {
    Slot* s = const_cast<Slot*>(SlotOf(h));
    if (!s) return Owner{};
    Owner item = std::move(s->item);
    s->item = Owner{};
    free_.push_back(static_cast<size_t>(s - slots_.data()));
    return item;
  }

  // Empties the table but keeps each slot's generation, so a handle kept across the reset never
  // names a newcomer.
  void Reset() {
    free_.clear();
    for (size_t i = 0; i < slots_.size(); ++i) {
      slots_[i].item = Owner{};
      free_.push_back(i);
    }
  }

  // Calls f(handle, item) for every live item, in slot order.
  template <typename F>
  void ForEach(F f) const {
    for (size_t i = 0; i < slots_.size(); ++i)
      if (slots_[i].item)
        f(HandleOf(i), &*slots_[i].item);
  }

  size_t size() const { return slots_.size() - free_.size(); }

 private:
  static constexpr size_t kShortSlots = 0x3FF0;  // (slot + 1) * 4 stays below 0x10000

  struct Slot {
    Owner item{};
    uint32_t generation = 0;
    bool short_handle = false;
  };

  void* HandleOf(size_t i) const {
    const Slot& s = slots_[i];
    if (s.short_handle) return reinterpret_cast<void*>(static_cast<uintptr_t>(i + 1) << 2);
    return reinterpret_cast<void*>(static_cast<uintptr_t>(Kind) << 28 | uintptr_t{s.generation} << 16 | (i + 1));
  }

  const Slot* SlotOf(const void* h) const {
    const uintptr_t v = reinterpret_cast<uintptr_t>(h);
    if (v != 0 && v < 0x10000 && (v & 3) == 0) {
      const size_t i = (v >> 2) - 1;
      if (i >= slots_.size()) return nullptr;
      const Slot& s = slots_[i];
      return s.item && s.short_handle ? &s : nullptr;
    }
    const size_t i = (v & 0xFFFF) - 1;  // a value with no slot wraps to a huge index and fails below
    if (v >> 28 != static_cast<uintptr_t>(Kind) || i >= slots_.size()) return nullptr;
    const Slot& s = slots_[i];
    return s.item && !s.short_handle && s.generation == ((v >> 16) & 0xFFF) ? &s : nullptr;
  }

  std::vector<Slot> slots_;
  std::deque<size_t> free_;
  bool short_ = false;
};

}  // namespace plat
