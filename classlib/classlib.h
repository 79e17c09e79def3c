// The whole container class library.
#pragma once

#include "classlib/collection.h"
#include "classlib/object.h"
#include "classlib/sequential.h"
#include "classlib/values.h"
