// The one place where a host errno and the modules' failure enums become the layer's codes.
#include "platform/kernel/winerror.h"

#include <cerrno>

#include "platform/mm/wav.h"
#include "platform/vfw.h"
#include "platform/vfw/riff.h"

namespace plat::kernel {

// Several errnos share one answer, so the host's cause cannot be read back from the code: EROFS,
// EISDIR and ETXTBSY all come out as ERROR_ACCESS_DENIED. An unlisted errno such as EIO takes the
// caller's fallback.
DWORD ErrorFromErrno(int err, DWORD otherwise) {
  switch (err) {
    case 0:
      return ERROR_SUCCESS;
    case ENOENT:
      return ERROR_FILE_NOT_FOUND;
    // ENOTDIR means that a part of the path before its end is not a folder, hence the path code. A
    // missing parent folder arrives as ENOENT and so answers ERROR_FILE_NOT_FOUND.
    case ENOTDIR:
      return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
      return ERROR_ACCESS_DENIED;
    case EEXIST:
      return ERROR_ALREADY_EXISTS;
    case ENOTEMPTY:
      return ERROR_DIR_NOT_EMPTY;
    case EMFILE:
    case ENFILE:
      return ERROR_TOO_MANY_OPEN_FILES;
    case ENOSPC:
      return ERROR_DISK_FULL;
    case ENAMETOOLONG:
      return ERROR_FILENAME_EXCED_RANGE;
    case EBADF:
      return ERROR_INVALID_HANDLE;
    case EINVAL:
      return ERROR_INVALID_PARAMETER;
    case ENOMEM:
      return ERROR_NOT_ENOUGH_MEMORY;
    default:
      return otherwise;
  }
}

// Format and Unsupported share the return after the switch, as does a value outside the enum. With
// no default label, a compiler can warn when a new enumerator is left out.
DWORD LastErrorOf(plat::mm::WavError e) {
  switch (e) {
    case plat::mm::WavError::None:
      return ERROR_SUCCESS;
    case plat::mm::WavError::Open:
      return ERROR_FILE_NOT_FOUND;
    case plat::mm::WavError::Format:
    case plat::mm::WavError::Unsupported:
      break;
  }
  return ERROR_INVALID_DATA;
}

// Success must be 0 here, because mciSendCommand and Open take every other value as a failure.
MCIERROR MciErrorOf(plat::mm::WavError e) {
  switch (e) {
    case plat::mm::WavError::None:
      return 0;
    case plat::mm::WavError::Open:
      return MCIERR_FILE_NOT_FOUND;
    case plat::mm::WavError::Format:
    case plat::mm::WavError::Unsupported:
      break;
  }
  return MCIERR_INVALID_FILE;
}

HRESULT AviErrorOf(plat::vfw::ParseError e) {
  switch (e) {
    case plat::vfw::ParseError::None:
      return AVIERR_OK;
    case plat::vfw::ParseError::Open:
      return AVIERR_FILEOPEN;
    case plat::vfw::ParseError::Read:
      return AVIERR_FILEREAD;
    case plat::vfw::ParseError::Format:
      break;
  }
  return AVIERR_BADFORMAT;
}

}  // namespace plat::kernel
