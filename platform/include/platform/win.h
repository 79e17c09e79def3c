// The whole system layer as the program sees it.
#pragma once

#include "platform/types.h"
#if __has_include("platform/kernel.h")
#include "platform/kernel.h"
#endif
#if __has_include("platform/crt.h")
#include "platform/crt.h"
#endif
#if __has_include("platform/resource.h")
#include "platform/resource.h"
#endif
#if __has_include("platform/user.h")
#include "platform/user.h"
#endif
#if __has_include("platform/dialogs.h")
#include "platform/dialogs.h"
#endif
#if __has_include("platform/gdi.h")
#include "platform/gdi.h"
#endif
#if __has_include("platform/controls.h")
#include "platform/controls.h"
#endif
#if __has_include("platform/mm.h")
#include "platform/mm.h"
#endif
#if __has_include("platform/vfw.h")
#include "platform/vfw.h"
#endif
#if __has_include("platform/commdlg.h")
#include "platform/commdlg.h"
#endif
#if __has_include("platform/print.h")
#include "platform/print.h"
#endif
#if __has_include("platform/shell.h")
#include "platform/shell.h"
#endif
#if __has_include("platform/help.h")
#include "platform/help.h"
#endif
