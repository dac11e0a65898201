// Storage of the label box cache.
#include "render/label_box_cache.h"

LabelBoxCacheRecord LabelBoxCache = {};
