#pragma once
// The window's controls by their names, as they are built. A lookup of a given kind is checked:
// a name that is not there, or a control of another kind, is a fault of the program, which
// stops at once with the name rather than go on with a bad pointer.
//
// Nothing here builds: the controls of a page are here once the page is built (PageBuilder).

#include <QWidget>
#include <QtGlobal>
#include <string>
#include <unordered_map>

namespace tarvelo::gui {

// The control named `name` as a T: one that is missing (nullptr) or of another kind stops the
// program with its name.
template <class T>
T& CheckedAs(QWidget* control, const std::string& name) {
  auto* checked = qobject_cast<T*>(control);
  if (!checked)
    qFatal("the window has no control %s of the kind %s", name.c_str(),
           T::staticMetaObject.className());
  return *checked;
}

class ControlMap {
 public:
  void Add(const std::string& name, QWidget* widget) { controls_[name] = widget; }

  // The control if it is built; nullptr otherwise.
  QWidget* Get(const std::string& name) const {
    const auto it = controls_.find(name);
    return it == controls_.end() ? nullptr : it->second;
  }

  template <class T>
  T& As(const std::string& name) const {
    return CheckedAs<T>(Get(name), name);
  }

 private:
  std::unordered_map<std::string, QWidget*> controls_;
};

}  // namespace tarvelo::gui
