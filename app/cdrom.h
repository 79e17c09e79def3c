// Whether a drive is a CD-ROM drive, as each build asks its platform: the settings file on a
// CD-ROM is the installation's, not the user's.
#pragma once

// `root` is the drive's root ("D:\"). The 16-bit build asks the CD-ROM extensions (interrupt 2Fh,
// AX 150Bh, CX the drive number from 0 for A), which name one of their drives by BX ADADh and an
// AX other than 0; the 32-bit build asks the drive type.
bool IsCdRomDrive(const char* root);
