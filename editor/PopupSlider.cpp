#include "editor/PopupSlider.h"

PopupSlider::PopupSlider() = default;
PopupSlider::~PopupSlider() = default;
