#pragma once

#include <functional>

class QWidget;

/// The keys every list section answers while the focus is inside it:
/// Ctrl+N adds (a new booking, doctor, patient or sale line) and F5 reloads the list.
namespace SectionKeys
{

void install(QWidget *section, std::function<void()> add, std::function<void()> reload);

} // namespace SectionKeys
