// Stand-ins for the compass window's services the compass type buttons use (see
// shell/palette_actions.h) until the compass and the AutoChem placement are built: no marks are
// counted, the angle field and the join mode's notice go nowhere.
#include "shell/palette_actions.h"

uint16_t AutoChemCandidateCount = 0;
void CompassAngleShow(float) {}
void JoinCompassChanged(int) {}
