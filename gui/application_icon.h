#pragma once

#include <QIcon>

namespace kelpwise {

// The application's icon: a kelp frond rising from a wave, drawn at the usual sizes.
QIcon applicationIcon();

}  // namespace kelpwise
