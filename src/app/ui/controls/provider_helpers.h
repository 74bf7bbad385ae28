#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <type_traits>

// The part of a screen that depends on a store: it rebuilds its one child from a builder. The
// store stays the store's: the scope neither owns nor deletes it.
class ProviderScope : public QWidget
{
    Q_OBJECT
public:
    using Build = std::function<QWidget *(QWidget *context, QWidget *child)>;

    // `child` does not depend on the store; it is handed to every build unchanged.
    ProviderScope(Build build, QWidget *child, QWidget *parent = nullptr);

    void rebuild();
    QWidget *built() const { return m_built; }
    int buildCount() const { return m_buildCount; }

private:
    Build m_build;
    QPointer<QWidget> m_child;
    QWidget *m_built = nullptr;
    int m_buildCount = 0;
};

// Rebuilds builder(context, store, child) every time the store emits changed().
template<typename Store, typename Builder>
ProviderScope *consumeProvider(Store *store, Builder builder, QWidget *child = nullptr)
{
    auto *scope = new ProviderScope([store, builder](QWidget *context, QWidget *c) { return builder(context, store, c); }, child);
    QObject::connect(store, &Store::changed, scope, &ProviderScope::rebuild);
    return scope;
}

// As consumeProvider, but rebuilds only when selector(context, store) gives another value.
template<typename Store, typename Selector, typename Builder>
ProviderScope *selectProvider(Store *store, Selector selector, Builder builder, QWidget *child = nullptr)
{
    using Selected = std::decay_t<decltype(selector(static_cast<QWidget *>(nullptr), store))>;
    auto last = std::make_shared<Selected>(selector(static_cast<QWidget *>(nullptr), store));
    auto *scope = new ProviderScope([last, builder](QWidget *context, QWidget *c) { return builder(context, *last, c); }, child);
    QObject::connect(store, &Store::changed, scope, [scope, store, selector, last] {
        Selected next = selector(scope, store);
        if (next == *last)
            return;
        *last = std::move(next);
        scope->rebuild();
    });
    return scope;
}
