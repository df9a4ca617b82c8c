#pragma once

// The routines that every window calls: notices, lists and filter texts, keys of dates and times, number display,
// placement of pop-ups, files and versions, and the builders of menu, permission and record trees.

#include "controls/library/data_tree.h"
#include "controls/library/date_time_keys.h"
#include "controls/library/menu_tree.h"
#include "controls/library/notice.h"
#include "controls/library/placement.h"
#include "controls/library/system_files.h"
#include "controls/library/texts.h"
#include "controls/library/tree_nodes.h"
