// Start-up's wiring of the services that the output passes and the 3D effects call upward: the
// info line's counter, the S key through the program's key seam, the preview switch, the canvas's
// screen context and the count of objects with current screen regions.
#pragma once

void OutputServicesInstall();
