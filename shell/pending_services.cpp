// Stand-ins for services that other parts of the program provide (see pending_services.h, and
// the statistics and groups of the drawing model). Each does the least its callers here rely on.
#include "shell/pending_services.h"
#include "shell/dialog_helpers.h"
#include "shell/main_frame.h"
#include "core/seams.h"
#include "files/document_state.h"
#include "model/groups.h"
#include "model/object_buffer.h"
#include "files/snapshots.h"
#include "model/statistics.h"
#include "render/view.h"
#include <algorithm>


