#include "engine/storage/DataFolder.h"

namespace eng {

void DataFolder::Persist() {}

} // namespace eng
