/*
 * Copies the name and value pairs into one batch, hands it to the settings store in a single call
 * and returns its result.
 */
#include "game/activities/CoinStore.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/store/Settings.h"

namespace coinstore {

bool write(std::initializer_list<Write> values) {
    std::vector<std::pair<std::string, engine::Settings::Value>> batch;
    batch.reserve(values.size());
    for (const Write& w : values) batch.emplace_back(w.first, w.second);
    return engine::Settings::instance().setValues(batch);
}

}  // namespace coinstore
