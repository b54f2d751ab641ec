#pragma once
// The untyped face of a GUI parameter.

#include <string>

template <typename T>
class ofParameter;

/// A named value a GUI control is bound to, seen without its type.
///
/// Controls hand out their parameter through this base; the holder, who knows
/// the type, gets the typed parameter back with `cast<T>()`. Main thread only.
class ofAbstractParameter {
public:
    virtual ~ofAbstractParameter() = default;

    /// The parameter's name (what its control shows).
    virtual std::string getName() const = 0;
    /// Renames the parameter, for every handle that shares it.
    virtual void setName(const std::string& name) = 0;

    /// This parameter as an `ofParameter<T>`; `T` must be its real type.
    template <typename T>
    ofParameter<T>& cast() {
        return static_cast<ofParameter<T>&>(*this);
    }
    /// This parameter as a const `ofParameter<T>`; `T` must be its real type.
    template <typename T>
    const ofParameter<T>& cast() const {
        return static_cast<const ofParameter<T>&>(*this);
    }

protected:
    ofAbstractParameter() = default;
    ofAbstractParameter(const ofAbstractParameter&) = default;
    ofAbstractParameter& operator=(const ofAbstractParameter&) = default;
};
