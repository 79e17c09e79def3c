// Inside the layer: the resource modules behind FindResource and friends, and a short way for
// other areas (dialogs, menus, accelerators, bitmaps, icons) to reach a resource's bytes.
#pragma once

#include <cstdint>
#include <span>

#include "platform/kernel.h"  // MainModule(): resource calls treat it like NULL
#include "platform/resource.h"

namespace plat::kernel {

// The bytes of a resource, or an empty span with the last error set when it is not there.
// `found` tells an empty resource from a missing one.
std::span<const uint8_t> ResourceBytes(HMODULE module, LPCSTR type, LPCSTR name, bool* found = nullptr);

}  // namespace plat::kernel

// The archive a program links (resources/ through orbel_embed_resources, or the empty one of
// orbel_no_resources): its bytes run from the first symbol to the second.
extern "C" const unsigned char orbel_resource_archive[];
extern "C" const unsigned char orbel_resource_archive_end[];
