// Storage of the label box cache.
#include "model/label_box_cache.h"

LabelBoxCacheRecord LabelBoxCache = {};
