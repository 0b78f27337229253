#pragma once

class FieldMap;

// The no-guess check and generator written the plain way, rule by rule, with nothing made fast:
// the yardstick that the real ones must match layout for layout.
bool referenceCanSolve(FieldMap& map, int first_x, int first_y, int bomb_count);
bool referenceRandomizeSolvable(FieldMap& map, int first_x, int first_y, int max_bombs,
                                int max_attempts, int safe_radius);
