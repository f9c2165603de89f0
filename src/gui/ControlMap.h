#pragma once
// The window's controls by their names. A lookup of a given kind is checked: a name that is
// not there, or a control of another kind, is a fault of the program, which stops at once
// with the name rather than go on with a bad pointer.

#include <QWidget>
#include <QtGlobal>
#include <string>
#include <unordered_map>

namespace tarvelo::gui {

class ControlMap {
 public:
  void Add(const std::string& name, QWidget* widget) { controls_[name] = widget; }

  // The control, or nullptr when there is none of that name.
  QWidget* Find(const std::string& name) const {
    const auto it = controls_.find(name);
    return it == controls_.end() ? nullptr : it->second;
  }

  template <class T>
  T& As(const std::string& name) const {
    auto* control = qobject_cast<T*>(Find(name));
    if (!control)
      qFatal("the window has no control %s of the kind %s", name.c_str(),
             T::staticMetaObject.className());
    return *control;
  }

 private:
  std::unordered_map<std::string, QWidget*> controls_;
};

}  // namespace tarvelo::gui
