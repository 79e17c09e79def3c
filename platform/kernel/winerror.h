// The codes the layer's calls answer with, where a failure is first known in other terms: a host
// errno, and the modules' own failure enums (a WAV file, an AVI file). Each maps in one function
// here; the codes themselves are the ERROR_ names of kernel.h, the MCIERR_ names of mm.h and the
// AVIERR_ names of vfw.h. Also copying an answer into a caller's buffer.
#pragma once

#include <string>

#include "platform/kernel.h"
#include "platform/mm.h"
#include "platform/types.h"

namespace plat::mm {
enum class WavError;
}
namespace plat::vfw {
enum class ParseError;
}

namespace plat::kernel {

// A host errno; one the table does not name answers `otherwise`.
DWORD ErrorFromErrno(int err, DWORD otherwise = ERROR_INVALID_FUNCTION);
// A WAV file that could not be read: for the last error (PlaySound) and for an MCI device.
DWORD LastErrorOf(plat::mm::WavError e);
MCIERROR MciErrorOf(plat::mm::WavError e);
// An AVI file that could not be parsed.
HRESULT AviErrorOf(plat::vfw::ParseError e);

// Copies `text` with its NUL when it fits and answers its length; otherwise answers the size the
// buffer needs, NUL included, and leaves the buffer alone (GetCurrentDirectory and the like).
DWORD CopyOrNeed(const std::string& text, char* buf, DWORD size);

}  // namespace plat::kernel
