// The owner-drawn buttons' hook record, empty until the shell fills it in at start-up.
#include "core/own_button_ids.h"

OwnButtonHooks OwnButtonLinks = {};
