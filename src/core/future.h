#pragma once

#include "api_exception.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

/// The value of an operation that completes without a result.
struct Done {
};

/// The outcome of an asynchronous backend operation: either a value or an
/// ApiException. Continuations always run later on the event loop, never
/// inside the call that registers them, and are skipped when their context
/// object has been destroyed in the meantime (a closed view, a deleted row).
template <typename T> class Future
{
    struct State {
        std::optional<T> value;
        std::optional<ApiException> error;
        // A continuation is handed the state when it runs rather than holding
        // it: a state that held itself through its own continuations would
        // never be freed when it never settles.
        std::vector<std::function<void(const State &)>> continuations;
        bool settled() const { return value.has_value() || error.has_value(); }
    };

public:
    using ValueType = T;

    Future()
        : _state(std::make_shared<State>())
    {
    }

    static Future resolved(T value)
    {
        Future f;
        f.resolve(std::move(value));
        return f;
    }
    static Future failed(ApiException error)
    {
        Future f;
        f.reject(std::move(error));
        return f;
    }

    bool isFinished() const { return _state->settled(); }
    bool isFailed() const { return _state->error.has_value(); }
    const T &value() const { return *_state->value; }
    const ApiException &error() const { return *_state->error; }

    void resolve(T value)
    {
        if (_state->settled())
            return;
        _state->value = std::move(value);
        _settle();
    }
    void reject(ApiException error)
    {
        if (_state->settled())
            return;
        _state->error = std::move(error);
        _settle();
    }

    /// Runs `onValue` or `onError` once the outcome is known, while `context` lives.
    void then(const QObject *context, std::function<void(const T &)> onValue,
        std::function<void(const ApiException &)> onError = {}) const
    {
        QPointer<const QObject> guard(context);
        const bool guarded = context != nullptr;
        _whenSettled([guard, guarded, onValue = std::move(onValue), onError = std::move(onError)](const State &state) {
            if (guarded && guard.isNull())
                return;
            if (state.value) {
                if (onValue)
                    onValue(*state.value);
            } else if (onError) {
                onError(*state.error);
            }
        });
    }

    /// Chains a step that gives a plain value or another Future; failures pass through.
    template <typename F> auto map(F step) const
    {
        using R = std::invoke_result_t<F, const T &>;
        if constexpr (_isFuture<R>::value) {
            using U = typename R::ValueType;
            Future<U> out;
            then(
                nullptr,
                [out, step](const T &v) mutable {
                    R next = step(v);
                    next.then(
                        nullptr, [out](const U &u) mutable { out.resolve(u); },
                        [out](const ApiException &e) mutable { out.reject(e); });
                },
                [out](const ApiException &e) mutable { out.reject(e); });
            return out;
        } else {
            Future<R> out;
            then(
                nullptr, [out, step](const T &v) mutable { out.resolve(step(v)); },
                [out](const ApiException &e) mutable { out.reject(e); });
            return out;
        }
    }

    /// Turns a failure into a value (or another failure).
    Future recover(std::function<T(const ApiException &)> handler) const
    {
        Future out;
        then(
            nullptr, [out](const T &v) mutable { out.resolve(v); },
            [out, handler](const ApiException &e) mutable { out.resolve(handler(e)); });
        return out;
    }

private:
    template <typename X> struct _isFuture : std::false_type {
    };
    template <typename X> struct _isFuture<Future<X>> : std::true_type {
    };

    void _whenSettled(std::function<void(const State &)> fn) const
    {
        if (_state->settled())
            QTimer::singleShot(0, [fn = std::move(fn), state = _state] { fn(*state); });
        else
            _state->continuations.push_back(std::move(fn));
    }

    void _settle()
    {
        auto pending = std::move(_state->continuations);
        _state->continuations.clear();
        for (auto &fn : pending)
            QTimer::singleShot(0, [fn = std::move(fn), state = _state] { fn(*state); });
    }

    std::shared_ptr<State> _state;
};
