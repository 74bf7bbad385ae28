#!/usr/bin/env python3
"""Each shape the coroutine source rules refuse, and the named form they accept."""

import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'scripts'))
import coroutine_source_rules as rules  # noqa: E402

CLOSURE = 'a closure in a statement with co_await'
BRACED = 'a braced temporary in a statement with co_await'
STRING = 'a constructed QStringLiteral in a statement with co_await'
CAPTURES = 'a coroutine lambda captures'
CONDITION = 'co_await inside the condition'

# (name, body of a coroutine, what is refused or None)
CASES = [
    ('capturing closure as an argument',
     'co_await BottomSheetDialog::show(context, [link](QWidget *frame) { return build(frame, link); }, options);',
     CLOSURE),
    ('capturing closure on a second line',
     'const QVariant chosen = co_await show(\n    context, [link](QWidget *f) { return make(f, link); }, options);',
     CLOSURE),
    ('closure before the co_await',
     'const int n = pick([title] { return title.size(); }(), co_await count());',
     CLOSURE),
    ('captureless closure', 'co_await pushPage(context, [](QWidget *) { return new Page; }, options);', CLOSURE),
    ('closure wrapped in a conversion',
     'co_await run(std::function<int()>([c]() { return c; }));', CLOSURE),
    ('braced aggregate', 'co_await takeOptions(Options{1, 2});', BRACED),
    ('braced list', 'co_await takeOptions({1, 2});', BRACED),
    ('string built in the call', 'co_await showConfirmDialog(view, QStringLiteral("确认"), options);', STRING),
    ('string built in a co_return', 'co_return co_await showConfirmDialog(view, QStringLiteral("确认"), options);',
     STRING),
    ('string built and joined', 'const bool b = co_await ask(QStringLiteral("【") + title);', STRING),
    ('string of a user-defined literal', 'co_await run(u"loadUrl"_qs, url);', 'a user-defined literal'),
    ('object built in the call', 'co_await open(QUrl(link));', 'a constructed QUrl'),
    ('std class built in the call', 'co_await run(std::function<void()>(named));', 'a constructed std::function'),
    ('inside a coroutine lambda body',
     'detachTask([](QWidget *w) -> Task<> { co_await show(w, [w] { return w; }); }(widget));', CLOSURE),
    ('braced temporary inside a coroutine lambda body',
     'detachTask([](int n) -> Task<> { co_await take(Options{n}); }(1));', BRACED),
    ('coroutine lambda that captures', 'auto run = [this]() -> Task<> { co_await step(); };', CAPTURES),
    ('co_await in a condition', 'if (co_await ready())\n    co_return;', CONDITION),
    # the named forms
    ('named closure', 'const auto build = [link](QWidget *f) { return make(f, link); };\n'
                      'co_await BottomSheetDialog::show(context, build, options);', None),
    ('named string', 'const QString title = QStringLiteral("确认");\n'
                     'const bool ok = co_await showConfirmDialog(view, title, options);', None),
    ('named aggregate', 'const Options options{1, 2};\nco_await takeOptions(options);', None),
    ('closure in a block before the statement', 'if (ready) {\n    run([x] { return x; });\n}\nco_await step();', None),
    ('object on the heap', 'co_await navigator->push(new PageRoute(builder, options));', None),
    ('plain literals', 'co_await evaluate("pelto.focus()", u"页");', None),
    ('function results', 'const QString s = co_await load(QString::number(n), makeName(id));', None),
    ('statement without co_await', 'auto task = show(context, [link](QWidget *f) { return make(f, link); });', None),
    ('awaited into a local before the condition', 'const bool ok = co_await ready();\nif (ok)\n    co_return;', None),
]


def problems_of(body):
    source = 'Task<> probe()\n{\n' + body + '\n}\n'
    with tempfile.NamedTemporaryFile('w', suffix='.cpp', delete=False, encoding='utf-8') as f:
        f.write(source)
    try:
        return rules.check_file(f.name, 'probe.cpp')
    finally:
        os.unlink(f.name)


class CoroutineSourceRules(unittest.TestCase):
    def test_cases(self):
        for name, body, refused in CASES:
            with self.subTest(name):
                problems = problems_of(body)
                if refused is None:
                    self.assertEqual(problems, [])
                else:
                    self.assertTrue(any(refused in p for p in problems), problems)

    def test_refusal_names_the_line_of_the_temporary(self):
        problems = problems_of('const QVariant chosen = co_await show(\n    context, [link] { return link; }, options);')
        self.assertEqual(len(problems), 1)
        self.assertTrue(problems[0].startswith('probe.cpp:4: '), problems)

    def test_sources_keep_the_rules(self):
        source = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'src')
        self.assertEqual(rules.main([source]), 0)


if __name__ == '__main__':
    unittest.main()
