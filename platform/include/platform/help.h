// The help engine: WinHelp opens the HTML rendition of a help file in the desktop's browser.
// The rendition of "x\3dorbel.hlp" is the folder "x\3dorbel" holding index.html, else the file
// "x\3dorbel.html", found without regard to case.
#pragma once

#include "platform/types.h"

#define HELP_CONTEXT 0x0001
#define HELP_QUIT 0x0002
#define HELP_INDEX 0x0003
#define HELP_CONTENTS 0x0003
#define HELP_HELPONHELP 0x0004
#define HELP_SETINDEX 0x0005
#define HELP_SETCONTENTS 0x0005
#define HELP_CONTEXTPOPUP 0x0008
#define HELP_FORCEFILE 0x0009
#define HELP_FINDER 0x000B
#define HELP_KEY 0x0101
#define HELP_COMMAND 0x0102
#define HELP_PARTIALKEY 0x0105

// HELP_FORCEFILE, HELP_CONTENTS and HELP_FINDER open the contents page; HELP_CONTEXT (data: the
// context number), HELP_KEY and HELP_PARTIALKEY (data: the keyword) the same page at a fragment.
// TRUE once the browser has started; a repeat for the same file within two seconds opens nothing
// more. HELP_QUIT answers TRUE and forgets the file. A rendition that is not installed, or a
// browser that does not start, shows a message box owned by `hwnd` and answers FALSE.
BOOL WINAPI WinHelp(HWND hwnd, LPCSTR help_file, UINT command, ULONG_PTR data);
