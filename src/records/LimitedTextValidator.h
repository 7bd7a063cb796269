#pragma once

// The typing limits are shared with the prompts of the settings pages; they live with the other
// text helpers.
#include "common/LimitedTextValidator.h"
