#!/usr/bin/env python3
"""The coroutine rules the compiler and clang-tidy do not see, checked on the source text.

- A coroutine lambda captures nothing: its captures live in the closure, which is gone while
  the coroutine frame still runs.
- No co_await inside the condition of an if, while, for or switch: GCC 12 lays out the frame
  of such a coroutine wrongly and resumes it into garbage. Await into a named local first.
- No temporary of class type in a statement with co_await: a closure ([x](...) {...}), a
  braced temporary ({...}, Type{...}) or a constructed string or object (QStringLiteral(...),
  Type(...)). GCC 12 destroys a closure or an aggregate temporary there twice, which frees what
  it captured once too often. Name it first, in a statement of its own.
- Every coroutine returns our Task (util/task.h), whose [[nodiscard]] makes a dropped task a
  compile error; QCoro's own task type is used in util/task.h only.
- A task is let go only through detachTask: no cast to void outside util/detached_task.cpp.

Prints one line per violation and exits 1 when there is any.

With --tidy-filter it reads clang-tidy output instead and passes on the findings of
cppcoreguidelines-avoid-reference-coroutine-parameters that are real: clang-tidy 16 also
reports the parameters of plain lambdas inside a coroutine, and a closure's own copy
constructor, as coroutine parameters.
"""

import os
import re
import sys

CO_KEYWORD = re.compile(r'\bco_(await|return|yield)\b')
CONDITION = re.compile(r'\b(if|while|for|switch)\b(\s+constexpr)?\s*\(')
VOID_CAST = re.compile(r'static_cast\s*<\s*void\s*>|\(\s*void\s*\)\s*[\w(]')
NUMBER_END = re.compile(r"(?<![\w.])\d[\w']*$")
LAMBDA_SPECIFIERS = re.compile(r'\s*(mutable|constexpr|consteval|noexcept|static)\b')
# after a '}' that closes a braced temporary the expression goes on; after a block it does not
BRACE_WITHIN_EXPRESSION = re.compile(r'\s*[,)\].?:+\-*/%&|^=<>]')
USER_LITERAL = re.compile(r'_\w+')
CONSTRUCTED_NAME = re.compile(r'[A-Za-z_]\w*(?:::[A-Za-z_]\w*)*')
STD_CLASS = re.compile(r'std::(function|string|optional|pair|tuple|vector|map|set|variant|shared_ptr|unique_ptr)')


def blank_out(text):
    """The text with comments, string and character literals replaced by blanks, so that
    positions and line numbers stay as they were."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith('//', i):
            j = text.find('\n', i)
            j = n if j < 0 else j
            out.append(' ' * (j - i))
            i = j
        elif text.startswith('/*', i):
            j = text.find('*/', i + 2)
            j = n if j < 0 else j + 2
            out.append(re.sub(r'[^\n]', ' ', text[i:j]))
            i = j
        elif c == 'R' and text.startswith('R"', i) and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == '_')):
            k = text.find('(', i)
            delim = ')' + text[i + 2:k] + '"'
            j = text.find(delim, k)
            j = n if j < 0 else j + len(delim)
            out.append(re.sub(r'[^\n]', ' ', text[i:j]))
            i = j
        elif c in '"\'':
            # a digit separator (1'000, 0xFF'FF) is not a literal
            if c == "'" and NUMBER_END.search(text, 0, i):
                out.append(c)
                i += 1
                continue
            j = i + 1
            while j < n and text[j] != c:
                j += 2 if text[j] == '\\' else 1
            out.append(c + ' ' * (j - i - 1) + (c if j < n else ''))
            i = j + 1
        else:
            out.append(c)
            i += 1
    return ''.join(out)


def matching(text, i):
    """Index of the bracket that closes the one at i, or -1."""
    pairs = {'(': ')', '[': ']', '{': '}', '<': '>'}
    opening, closing = text[i], pairs[text[i]]
    depth = 0
    for j in range(i, len(text)):
        if text[j] == opening:
            depth += 1
        elif text[j] == closing:
            depth -= 1
            if depth == 0:
                return j
    return -1


def lambdas(code):
    """(capture list, body start, body end, start of the capture list) of every lambda
    expression."""
    found = []
    for m in re.finditer(r'\[', code):
        i = m.start()
        if code.startswith('[[', i) or (i > 0 and code[i - 1] == '['):
            continue  # an attribute
        before = code[:i].rstrip()
        if before and (before[-1].isalnum() or before[-1] in '_)]>"'):
            if not re.search(r'\b(return|co_return|co_yield|co_await)$', before):
                continue  # a subscript
        close = matching(code, i)
        if close < 0:
            continue
        j = close + 1
        rest = code[j:]
        k = len(rest) - len(rest.lstrip())
        if rest[k:k + 1] == '<':
            end = matching(rest, k)
            k = end + 1 if end >= 0 else k
        k += len(rest[k:]) - len(rest[k:].lstrip())
        if rest[k:k + 1] == '(':
            end = matching(rest, k)
            if end < 0:
                continue
            k = end + 1
        while True:
            specifier = LAMBDA_SPECIFIERS.match(rest, k)
            if not specifier:
                break
            k = specifier.end()
            if specifier.group(1) == 'noexcept' and rest[k:].lstrip().startswith('('):
                k += len(rest[k:]) - len(rest[k:].lstrip())
                k = matching(rest, k) + 1
        stripped = rest[k:].lstrip()
        k += len(rest[k:]) - len(stripped)
        if stripped.startswith('->'):
            brace = rest.find('{', k)
            if brace < 0:
                continue
            k = brace
        if rest[k:k + 1] != '{':
            continue
        body_start = j + k
        body_end = matching(code, body_start)
        if body_end < 0:
            continue
        found.append((code[i + 1:close].strip(), body_start, body_end, i))
    return found


def statement_around(code, index, lambda_at_end):
    """The statement (from its start to its ';') that holds the position. lambda_at_end maps
    the closing brace of each lambda body to the lambda's start: a lambda belongs to the
    statement it is written in."""
    depth, i = 0, index
    while i > 0:
        c = code[i - 1]
        if c == '}' and depth == 0 and i - 1 in lambda_at_end:
            i = lambda_at_end[i - 1]
            continue
        if c == '}' and depth == 0 and not BRACE_WITHIN_EXPRESSION.match(code, i):
            break  # the end of a block before the statement
        if c in ')]}':
            depth += 1
        elif c in '([{':
            if depth > 0:
                depth -= 1
            elif c == '{':
                break  # the block the statement is in
            # an open ( or [ at depth 0: still inside the statement's own call
        elif c == ';' and depth == 0:
            break
        i -= 1
    depth, j = 0, index
    while j < len(code):
        c = code[j]
        if c in '([{':
            depth += 1
        elif c in ')]}':
            if depth == 0:
                break
            depth -= 1
        elif c == ';' and depth == 0:
            break
        j += 1
    return i, j


def constructed_at(code, k):
    """The type's name when a string or object is constructed at k (QStringLiteral(...),
    QUrl(...), std::function<...>(...)), else None. Functions are named in lowerCamelCase and
    macros in capitals, so a call of a name in UpperCamelCase is a constructor."""
    m = CONSTRUCTED_NAME.match(code, k)
    if not m or (k > 0 and (code[k - 1].isalnum() or code[k - 1] in '_.:>')):
        return None
    if re.search(r'\bnew\s*$', code[max(0, k - 8):k]):
        return None  # an object on the heap is no temporary
    last = m.group(0).split('::')[-1]
    if not (STD_CLASS.fullmatch(m.group(0)) or (last[0].isupper() and any(c.islower() for c in last))):
        return None
    j = m.end()
    j += len(code[j:]) - len(code[j:].lstrip())
    if code[j:j + 1] == '<':
        end = matching(code, j)
        if end < 0:
            return None
        j = end + 1
        j += len(code[j:]) - len(code[j:].lstrip())
    return m.group(0) if code[j:j + 1] == '(' else None


def line_of(code, index):
    return code.count('\n', 0, index) + 1


def check_file(path, shown):
    with open(path, encoding='utf-8') as f:
        code = blank_out(f.read())
    problems = []
    found = lambdas(code)
    for captures, start, end, _ in found:
        # co_ keywords of lambdas nested in this one belong to those
        inner = [(s, e) for _, s, e, _ in found if start < s and e <= end]
        body = list(code[start:end + 1])
        for s, e in inner:
            body[s - start:e - start + 1] = ' ' * (e - s + 1)
        if captures and CO_KEYWORD.search(''.join(body)):
            problems.append((line_of(code, start),
                             'a coroutine lambda captures [%s]: pass what it needs as parameters or use a named coroutine'
                             % ' '.join(captures.split())))
    problems += temporaries_beside_co_await(code, found)
    for m in CONDITION.finditer(code):
        open_paren = m.end() - 1
        close = matching(code, open_paren)
        if close > 0 and 'co_await' in code[open_paren:close]:
            problems.append((line_of(code, m.start()),
                             'co_await inside the condition of %s: GCC 12 miscompiles it; await into a named local first'
                             % m.group(1)))
    if not shown.endswith('util/task.h'):
        for m in re.finditer(r'\bQCoro::Task\b', code):
            problems.append((line_of(code, m.start()), 'QCoro::Task: coroutines return Task from util/task.h'))
    if not shown.endswith('util/detached_task.cpp'):
        for m in VOID_CAST.finditer(code):
            problems.append((line_of(code, m.start()), 'a cast to void: a task is let go only through detachTask'))
    return ['%s:%d: %s' % (shown, line, text) for line, text in sorted(problems)]


def temporaries_beside_co_await(code, found):
    """Temporaries of class type in the statements that await. A lambda's body holds
    statements of its own, checked on their own; the lambda itself is a closure temporary."""
    lambda_at = {start: body_end for _, _, body_end, start in found}
    lambda_at_end = {body_end: start for _, _, body_end, start in found}
    problems, flagged = [], set()
    why = ': GCC 12 destroys closures and aggregates there twice; name it first'

    def flag(k, text):
        if k not in flagged:
            flagged.add(k)
            problems.append((line_of(code, k), text + why))

    for m in re.finditer(r'(?<!operator )\bco_await\b', code):
        first, last = statement_around(code, m.start(), lambda_at_end)
        k = first
        while k < last:
            if k in lambda_at:
                flag(k, 'a closure in a statement with co_await')
                k = lambda_at[k] + 1
                continue
            if code[k] == '{':
                flag(k, 'a braced temporary in a statement with co_await')
            elif code[k] == '"':
                close = code.find('"', k + 1)
                if close < 0:
                    break
                if USER_LITERAL.match(code, close + 1):
                    flag(k, 'a constructed string (a user-defined literal) in a statement with co_await')
                k = close + 1
                continue
            else:
                name = constructed_at(code, k)
                if name:
                    flag(k, 'a constructed %s in a statement with co_await' % name)
                    k += len(name)
                    continue
            k += 1
    return problems


TIDY_FINDING = re.compile(r'^(?P<path>[^:\s]+):(?P<line>\d+):(?P<col>\d+): (?P<kind>warning|error): (?P<text>.*)$')


def own_coroutine_body(code, found, index):
    """Whether the function or lambda whose parameter list holds the position is itself a
    coroutine: co_ keywords in its body, not counting those of lambdas nested in it."""
    if code[index] == '[':
        return False  # the closure's copy constructor: captures are no parameters
    depth, i = 0, index
    while i > 0:
        i -= 1
        if code[i] == ')':
            depth += 1
        elif code[i] == '(':
            if depth == 0:
                break
            depth -= 1
    if code[i] != '(':
        return True
    close = matching(code, i)
    if close < 0:
        return True
    rest = re.search(r'[{;]', code[close:])
    if not rest or rest.group(0) == ';':
        return True  # a declaration: cannot tell, keep it
    start = close + rest.start()
    end = matching(code, start)
    body = list(code[start:end + 1])
    for _, s, e, _ in found:
        if start < s and e <= end:
            body[s - start:e - start + 1] = ' ' * (e - s + 1)
    return bool(CO_KEYWORD.search(''.join(body)))


def filter_tidy(lines):
    kept, files = [], {}
    for raw in lines:
        m = TIDY_FINDING.match(raw.rstrip('\n'))
        if not m:
            continue
        if m.group('kind') == 'warning' and 'avoid-reference-coroutine-parameters' in m.group('text'):
            path = m.group('path')
            if path not in files:
                with open(path, encoding='utf-8') as f:
                    text = f.read()
                code = blank_out(text)
                files[path] = (text, code, lambdas(code))
            text, code, found = files[path]
            line = text.split('\n')[int(m.group('line')) - 1]
            col = len(line.encode()[:int(m.group('col')) - 1].decode(errors='ignore'))
            index = sum(len(l) + 1 for l in text.split('\n')[:int(m.group('line')) - 1]) + col
            if not own_coroutine_body(code, found, index):
                continue
        finding = '%s:%s: %s' % (os.path.relpath(m.group('path')), m.group('line'), m.group('text'))
        if finding not in kept:
            kept.append(finding)
    for finding in kept:
        print(finding)
    return 1 if kept else 0


def main(roots):
    problems = []
    for root in roots:
        paths = [root] if os.path.isfile(root) else sorted(
            os.path.join(d, f) for d, _, files in os.walk(root) for f in files if f.endswith(('.h', '.cpp')))
        for path in paths:
            problems += check_file(path, os.path.relpath(path))
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == '__main__':
    if sys.argv[1:2] == ['--tidy-filter']:
        sys.exit(filter_tidy(sys.stdin))
    sys.exit(main(sys.argv[1:] or ['src']))
