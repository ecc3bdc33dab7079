#!/usr/bin/env python3
"""Writes testing/watch/<Library>State.h: the process-wide hooks and settings
each library declares in its headers, for the tests' state listener.

  scripts/watch_lists.py write [ROOT]   rewrites the lists
  scripts/watch_lists.py check [ROOT]   fails when a list is not current
"""
import os
import re
import sys

# Libraries in link order; a library's list calls those of what it links.
LIBS = {
    'platform/rtl': [], 'platform/modules': [], 'platform/data': ['platform/rtl'],
    'platform/odbc': ['platform/data'], 'platform/ui': ['platform/data'], 'platform/office': ['platform/rtl'],
    'platform/report': ['platform/ui', 'platform/office', 'platform/modules'], 'platform/net': ['platform/rtl'],
    'core': ['platform/ui', 'platform/office', 'platform/report', 'platform/odbc'],
    'shell': ['core', 'platform/net', 'platform/report', 'platform/modules'],
    'parties': ['shell'], 'catalogue': ['parties'], 'billing': ['parties', 'catalogue'],
    'inventory': ['catalogue', 'parties'], 'tasks_comms': ['shell', 'parties'],
    'customers': ['parties', 'tasks_comms', 'billing'], 'senddialogs': ['customers', 'tasks_comms'],
    'custbills': ['billing', 'customers', 'inventory'], 'contracts': ['customers', 'catalogue', 'inventory'],
    'reporting': ['customers', 'senddialogs', 'tasks_comms', 'platform/report', 'platform/office'],
    'monitoring': ['reporting', 'contracts', 'customers', 'tasks_comms', 'catalogue', 'parties'],
    'commsconsole': ['reporting', 'senddialogs', 'customers', 'tasks_comms'],
    'billing_documents': ['reporting', 'contracts', 'billing', 'custbills'],
    'reports': ['billing_documents', 'reporting', 'contracts', 'customers'],
}

# State that is not a plain hook variable, by library.
EXTRA = {
    'shell': (['shell/base/fm_Basic.h', 'shell/users/un_UserViewPermissionsGroups.h'], [
        '// The hooks the program installs at its start, before the first test: the',
        '// first form of the run would install them (where missing) otherwise.',
        'InitializePermissionSet();',
        'InstallBasicFormHooks();']),
    'platform/data': (['testing/ConnectionsWatch.h'], [
        '// The connections and pools, and the hook every command calls.',
        'WatchConnections();']),
    'platform/report': (['testing/PrinterSetupWatch.h'], [
        'WatchSharedPrinterSetup();']),
    'platform/ui': (['platform/ui/ui_Modal.h'], [
        'Watch("the modal responders", [] { return detail::HookText<const void*>::Of(ui::CurrentResponder()); });']),
    'core': (['core/registry/un_Registry.h', 'core/domain/un_DomainObjectFactory.h', 'core/session/un_Global.h',
              'core/system/un_Paths.h', 'core/controls/kvxWriteToFile.h'], [
        '// The session\'s variables are made at the program\'s start, before the first test.',
        'InitializeGlobalUnit();',
        'WatchSeam("TOrvoPaths\' root", TOrvoPaths::RootSeam());',
        'WatchSeam("TkvxWriteToFile\'s form factory", TkvxWriteToFile::FormFactorySeam());',
        '// The session (its connection, user and members), made on first use.',
        'Watch("the session\'s global variables", [] {',
        '    auto* g = OrvoGlobalsIfCreated();',
        '    return std::string(g && g->HasDBOrvo() ? "a session" : "none");',
        '}, [] { return std::function<void()>([] { if (auto* g = OrvoGlobalsIfCreated()) g->FreeMembers(); }); }, true);',
        'Watch("TOrvoRegistry (its cached lists)", [] { return std::string(TOrvoRegistry::HasInstance() ? "made" : "none"); },',
        '      [] { return std::function<void()>([] { TOrvoRegistry::FreeInstance(); }); }, true);',
        '// The class the factory makes for each interface (the first one added).',
        'Watch("the domain object factory", [] {',
        '    std::string text;',
        '    std::vector<QUuid> seen;',
        '    for (const auto& i : TOrvoDomainObjectFactory::GetInstance().InterfaceImplementationMap().Items()) {',
        '        if (std::find(seen.begin(), seen.end(), i.InterfaceType) != seen.end())',
        '            continue;',
        '        seen.push_back(i.InterfaceType);',
        '        text += i.InterfaceType.toString().toStdString() + "=" + detail::HookText<TOrvoPersistentObjectClass>::Of(i.ImplementationType) + " ";',
        '    }',
        '    for (const auto& i : TOrvoDomainObjectFactory::GetInstance().InterfaceImplementationMap().Overrides())',
        '        text += "override " + i.InterfaceType.toString().toStdString() + "=" + detail::HookText<TOrvoPersistentObjectClass>::Of(i.ImplementationType) + " ";',
        '    return text;',
        '}, [] {',
        '    return std::function<void()>([items = TOrvoDomainObjectFactory::GetInstance().InterfaceImplementationMap().Items()] {',
        '        auto& map = TOrvoDomainObjectFactory::GetInstance().InterfaceImplementationMap();',
        '        map.Clear();',
        '        for (const auto& i : items)',
        '            map.Add(i.InterfaceType, i.ImplementationType);',
        '    });',
        '}, true);']),
}

TYPE = r'(std::function<.*>|T\w*(?:Hook|Hooks|Class|Source|Loader|Seam|Options)\b|int|bool|QString|QStringList|[A-Z]\w*\s*\*)'
DECL = re.compile(r'^\s*(static\s+inline\s+|inline\s+static\s+|inline\s+|extern\s+)' + TYPE + r'\s*(\w+)\s*(;|=|\{)')
SCOPE = re.compile(r'^\s*(class|struct|namespace)\s+(\w+)?\s*(?:final)?\s*(?::[^{;]*)?\{?\s*$')
MEMBER = re.compile(r'^\s*(std::function<.*>)\s+(\w+)\s*(;|=|\{)')


def scan(root):
    hooks = {}    # lib -> [(header, name, type)]
    structs = {}  # struct name -> [member]
    for dp, dn, fn in os.walk(root):
        dn[:] = [d for d in dn if d not in ('tests', '.git') and not d.startswith('build')]
        rel = os.path.relpath(dp, root)
        lib = next((l for l in sorted(LIBS, key=len, reverse=True) if rel == l or rel.startswith(l + '/')), None)
        for f in sorted(fn):
            if not f.endswith('.h'):
                continue
            path = os.path.join(dp, f)
            header = os.path.relpath(path, root)
            stack, pending = [], None
            for line in open(path, encoding='utf-8', errors='replace'):
                s = line.split('//')[0]
                m = SCOPE.match(s)
                if m and not s.rstrip().endswith(';'):
                    pending = (m.group(1), m.group(2) or '')
                a = re.match(r'^\s*(public|private|protected)\s*:', s)
                if a and stack:
                    stack[-1][2] = a.group(1)
                if stack and stack[-1][0] == 'struct':
                    mm = MEMBER.match(s)
                    if mm:
                        structs.setdefault(stack[-1][1], []).append(mm.group(2))
                d = DECL.match(s)
                if d and lib:
                    kind = d.group(1)
                    classes = [x[1] for x in stack if x[0] in ('class', 'struct')]
                    spaces = [x[1] for x in stack if x[0] == 'namespace' and x[1]]
                    inner = stack[-1] if stack else None
                    if classes and 'static' in kind and inner[0] in ('class', 'struct') and inner[2] == 'public':
                        hooks.setdefault(lib, []).append((header, '::'.join(spaces + classes + [d.group(3)]), d.group(2)))
                    elif not classes and 'static' not in kind and (not inner or inner[0] == 'namespace'):
                        hooks.setdefault(lib, []).append((header, '::'.join(spaces + [d.group(3)]), d.group(2)))
                for ch in s:
                    if ch == '{':
                        stack.append([pending[0], pending[1], 'private' if pending[0] == 'class' else 'public'] if pending
                                     else ['block', '', 'public'])
                        pending = None
                    elif ch == '}' and stack:
                        stack.pop()
                if s.strip().endswith(';') and pending and '{' not in s:
                    pending = None
    return hooks, structs


def func(lib):
    return ''.join(p[:1].upper() + p[1:] for p in re.split(r'[/_]', lib))


def render(lib, hooks, structs):
    entries = hooks.get(lib, [])
    includes = sorted({h for h, _, _ in entries} | set(EXTRA.get(lib, ([], []))[0]))
    deps = LIBS[lib]
    out = ['#pragma once',
           '// Written by scripts/watch_lists.py from the headers of ' + lib + '/: run it again',
           '// when a process-wide hook is added or goes.',
           '#include "testing/StateListener.h"']
    out += ['#include "testing/watch/%sState.h"' % func(d) for d in deps]
    out += ['#include "%s"' % h for h in includes]
    if lib == 'core':
        out += ['#include <QUuid>', '#include <algorithm>', '#include <string>', '#include <vector>']
    out += ['', 'namespace orvotest::watch {', '', 'inline void %s()' % func(lib), '{']
    out += ['    %s();' % func(d) for d in deps]
    for header, name, typ in entries:
        short = typ.split('<')[0].strip()
        simple = short.split('::')[-1]
        if simple in structs and not typ.startswith('std::function'):
            for m in structs[simple]:
                out.append('    WatchHook("%s.%s", %s.%s);' % (name, m, name, m))
        elif re.match(r'T\w*Options$', simple):
            continue
        else:
            out.append('    WatchHook("%s", %s);' % (name, name))
    for line in EXTRA.get(lib, ([], []))[1]:
        out.append('    ' + line)
    out += ['}', '', '} // namespace orvotest::watch', '']
    return '\n'.join(out)


def main():
    mode = sys.argv[1] if len(sys.argv) > 1 else 'check'
    root = sys.argv[2] if len(sys.argv) > 2 else os.path.join(os.path.dirname(__file__), '..')
    hooks, structs = scan(root)
    stale = []
    for lib in LIBS:
        path = os.path.join(root, 'testing', 'watch', func(lib) + 'State.h')
        text = render(lib, hooks, structs)
        old = open(path).read() if os.path.exists(path) else None
        if old != text:
            stale.append(os.path.relpath(path, root))
            if mode == 'write':
                os.makedirs(os.path.dirname(path), exist_ok=True)
                open(path, 'w').write(text)
    if mode == 'check' and stale:
        print('Not current (run scripts/watch_lists.py write): ' + ', '.join(stale))
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main())
