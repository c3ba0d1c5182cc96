#pragma once
// What the heap does with the blocks a run frees. A report or a list builds
// tens of megabytes at each run and frees them at its end. Left to itself the
// C library maps each block over 128 KB afresh and unmaps it when freed, and
// only raises that size once such a block has been freed, so the first run
// takes its pages from the system, the second takes fresh pages of the heap
// again, and only the third reuses them; on a virtual machine every first
// touch of a page and every unmapping is dear. Set once at start, the sizes
// stand where the library would raise them on its own: a freed block stays
// in the heap for the next run. A closed window hands the heap's free pages
// back, so what a run left free does not outlive its window.
#include <cstddef>

namespace lmw::sys {

// Blocks under this size come from the heap and stay there when freed (the
// largest mapping size the library takes); larger ones come from the heap
// too, none being mapped on its own.
inline constexpr size_t kHeapMappedFrom = size_t(32) << 20;
// The free memory the heap keeps at its end before shrinking on its own: a
// large list freed at a window's close stays for the window opened next,
// and GiveBackFreedMemory returns it once no window wants it.
inline constexpr size_t kHeapKeptFree = size_t(1) << 30;

// Called once at start, before the first large block.
void KeepFreedMemoryForReuse();

// Hands the heap's free pages back to the system (the blocks in use are not
// touched); true when any were given. With ifGrownBy, only once the process
// holds that many bytes more than after the last give-back: the walk over a
// large heap takes tens of milliseconds, and a small dialog closing has
// seldom left much to give.
bool GiveBackFreedMemory(size_t ifGrownBy = 0);

// The bytes of memory the process holds (0 where it cannot tell).
size_t ResidentBytes();

// Memory a part of the program keeps made for its next run, beyond what the
// heap keeps: each drop function is called (on the thread that calls
// DropIdleSpares) once no window wants the memory, before it goes back.
void AddIdleSpare(void (*drop)());
void DropIdleSpares();

}  // namespace lmw::sys
