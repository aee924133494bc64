#include "game/activities/CoinStore.h"

#include "engine/store/Settings.h"

namespace coinstore {

bool write(std::initializer_list<Write> values) {
    bool ok = true;
    for (const Write& w : values) ok = engine::Settings::instance().setInt(w.first, w.second) && ok;
    return ok;
}

}  // namespace coinstore
