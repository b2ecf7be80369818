#pragma once
// "time left: 1:05" (or "1:02:05" past an hour, "unknown" when nobody can tell), as the LAME
// windows show an encoder's or a batch's rest.

#include <QString>
#include <optional>

QString TimeLeftText(std::optional<int> seconds);
