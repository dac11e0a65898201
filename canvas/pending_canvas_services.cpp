// Smallest stand-ins for the services of pending_canvas_services.h whose owners have not landed
// yet. Each does the least its callers on the canvas rely on; the owners' versions replace them.
#include "canvas/pending_canvas_services.h"
#include <cmath>
#include "core/tool_state.h"
#include "model/parameter_sets.h"
#include "model/object_buffer.h"
#include "render/object_renderer.h"
#include "render/view.h"

void BondAlign(uint16_t, uint16_t, const float*) {}
void BondLengthNormalize(uint16_t, int) {}

float AxisLockAngle = 0.0f;
