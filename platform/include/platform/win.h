// The whole system layer as the program sees it.
#pragma once

#include "platform/types.h"
#include "platform/kernel.h"
#include "platform/crt.h"
#include "platform/resource.h"
#include "platform/user.h"
#include "platform/dialogs.h"
#include "platform/gdi.h"
#include "platform/controls.h"
#include "platform/mm.h"
#include "platform/vfw.h"
#include "platform/commdlg.h"
#include "platform/print.h"
#include "platform/shell.h"
#include "platform/help.h"
