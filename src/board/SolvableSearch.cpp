#include "FieldMap.h"
#include "GeneratorRequest.h"
#include "NoGuessChecker.h"

// The search the game tries first: fresh random layouts, each put to the logic-only check, until
// one passes or the attempts run out.

bool FieldMap::randomizeSolvableFields(int first_x, int first_y, int max_bombs, int max_attempts,
                                       int safe_radius) {
    if (max_attempts <= 0 || !board_detail::acceptsRequest(*this, first_x, first_y, max_bombs)) {
        return false;
    }
    for (int attempt = 0; attempt < max_attempts; ++attempt) {
        randomizeFieldsValue(max_bombs, first_x, first_y, safe_radius);
        if (checkSolvable(*this, first_x, first_y, max_bombs)) {
            return true;
        }
    }
    randomizeFieldsValue(0);
    return false;
}
