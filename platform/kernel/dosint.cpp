// int86: the two software interrupts the 16-bit profile answers, as stand-ins for the CD-ROM
// extension's drive check (2Fh) and the DOS extender's selector step (31h).
#include <cstring>

#include "platform/crt.h"
#include "platform/kernel.h"
#include "platform/kernel/drives.h"

int int86(int interrupt, union REGS* in, union REGS* out) {
  if (!in || !out) return 0;
  REGS answer = *in;
  answer.x.cflag = 1;
  if (plat::kernel::CurrentProfile() == plat::kernel::Profile::Win16) {
    if (interrupt == 0x2F && in->x.ax == 0x150B) {
      const plat::kernel::Drive* drive = in->x.cx < 26 ? plat::kernel::DriveOf(static_cast<char>('A' + in->x.cx)) : nullptr;
      answer.x.bx = 0xADAD;
      answer.x.ax = drive && drive->cdrom ? 0x5AD8 : 0;
      answer.x.cflag = 0;
    } else if (interrupt == 0x31 && in->x.ax == 0x0003) {
      answer.x.ax = 8;
      answer.x.cflag = 0;
    }
  }
  *out = answer;
  return out->x.ax;
}
