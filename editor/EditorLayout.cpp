/*
 * Defines the table that gives each status display, top to bottom, its rectangle, its parameter
 * index and the function that writes its text.
 */
#include "editor/EditorLayout.h"

#include "editor/ValueFormatters.h"

namespace gw::layout {

const std::array<DisplaySpec, kDisplayCount> kDisplays = {{
    {kDisplayRects[0], 8, &formatFilterType},
    {kDisplayRects[1], 0, &formatRatio},
    {kDisplayRects[2], 1, &formatMilliseconds},
    {kDisplayRects[3], 2, &formatMilliseconds},
    {kDisplayRects[4], 3, &formatFactor},
    {kDisplayRects[5], 4, &formatPercent},
    {kDisplayRects[6], 5, &formatPercent},
    {kDisplayRects[7], 6, &formatPercent},
}};

}  // namespace gw::layout
