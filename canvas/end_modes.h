// EndPendingModes: closes whatever canvas interaction is still open before a command, a tool
// change or a mode button acts.
#pragma once
#include <cstdint>
#include "core/pending_modes.h"

void EndPendingModes(uint32_t mask);
