#include "editor/EditorLayout.h"

#include "editor/ValueFormatters.h"

namespace gw::layout {

const std::array<DisplaySpec, kDisplayCount> kDisplays = {{
    {{430, 102, 470, 109}, 8, &formatFilterType},
    {{430, 111, 470, 118}, 0, &formatRatio},
    {{430, 120, 470, 127}, 1, &formatMilliseconds},
    {{430, 129, 470, 136}, 2, &formatMilliseconds},
    {{430, 138, 470, 145}, 3, &formatFactor},
    {{430, 147, 470, 154}, 4, &formatPercent},
    {{430, 156, 453, 163}, 5, &formatPercent},
    {{430, 165, 453, 172}, 6, &formatPercent},
}};

}  // namespace gw::layout
