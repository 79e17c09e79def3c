// Whether a drive is a CD-ROM drive: the 16-bit build asks the CD-ROM extensions, the 32-bit build
// the drive type.
#include "app/cdrom.h"

#include "platform/crt.h"
#include "platform/win.h"

bool IsCdRomDrive(const char* root) {
  if (!root) return false;
  const char letter = root[0];
  if (!((letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z'))) return false;
#if ORBEL_WIN16
  union REGS in{}, out{};
  in.x.ax = 0x150B;
  in.x.cx = static_cast<unsigned short>((letter | 0x20) - 'a');
  int86(0x2F, &in, &out);
  return out.x.bx == 0xADAD && out.x.ax != 0;
#else
  return GetDriveType(root) == DRIVE_CDROM;
#endif
}
