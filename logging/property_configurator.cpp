/*
 * Applies "applog." name=value lines to the logger hierarchy. The two static Configure calls catch
 * any std::exception and report it through the internal logger under the given source name;
 * DoConfigure lets failures propagate. DoConfigure runs in a fixed order: the logger factory,
 * internal debugging and threshold first, then the root logger, then each logger and renderer line
 * in the order Lines() lists them. Logger lines create their loggers through the factory picked in
 * the first step, so that step must come first. Each logger is parsed while holding that logger's
 * own lock.
 */
#include "logging/property_configurator.h"

#include <mutex>

#include "logging/class_registry.h"
#include "logging/log_hierarchy.h"
#include "logging/log_internal.h"
#include "logging/log_root.h"
#include "logging/logger.h"
#include "platform/rtl/strings.h"

namespace {

// Names after these prefixes are logger or class names, so "applog.logger.db.pool" configures the
// logger "db.pool". Additive lines are never visited on their own; each is looked up only when its
// logger's line is handled.
const std::string LoggerPrefix = "applog.logger.";
const std::string RendererPrefix = "applog.renderer.";
const std::string AdditivePrefix = "applog.additive.";

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

void TLogPropertyConfigurator::Configure(const std::string& fileName) {
    try {
        // Only a failure to read the file reaches this catch, since the overload below catches
        // failures while applying.
        Configure(TLogProperties::FromFile(fileName), fileName);
    } catch (const std::exception& e) {
        ReportIgnored(fileName, e);
    }
}

void TLogPropertyConfigurator::Configure(const TLogProperties& props, const std::string& source) {
    // A new configurator for each call, always applied to the process-wide hierarchy from
    // LogHierarchy().
    TLogPropertyConfigurator configurator;
    try {
        configurator.DoConfigure(props, LogHierarchy());
    } catch (const std::exception& e) {
        ReportIgnored(source, e);
    }
}

void TLogPropertyConfigurator::ReportIgnored(const std::string& source, const std::exception& e) {
    LogLog().Error("Couldn't read configuration file \"%s\" - %s", {source, e.what()});
    LogLog().Error("Ignoring configuration file \"%s\"", {source});
}

void TLogPropertyConfigurator::DoConfigure(const TLogProperties& props, TLogHierarchy& hierarchy) {
    ConfigureGlobals(props, hierarchy);
    ConfigureRoot(props, hierarchy);
    // Lines with neither prefix are skipped here: the globals and the root were handled above, and
    // additive lines are read per logger.
    for (const auto& [name, value] : props.Lines()) {
        if (StartsWith(name, LoggerPrefix)) {
            ConfigureLoggerLine(props, hierarchy, name.substr(LoggerPrefix.size()), value);
        } else if (StartsWith(name, RendererPrefix)) {
            ConfigureRendererLine(hierarchy, name.substr(RendererPrefix.size()), value);
        }
    }
    LogLog().Debug("Finished configuring with %s", {ClassName()});
}

void TLogPropertyConfigurator::ConfigureGlobals(const TLogProperties& props, TLogHierarchy& hierarchy) {
    if (auto factoryName = props.Find("applog.loggerFactory")) {
        // An unknown factory name falls back to the default factory, without a debug message.
        if (auto factory = LogLoggerFactories().Create(*factoryName)) {
            SetLoggerFactory(std::move(factory));
            LogLog().Debug("Setting logger factory to \"%s\"", {*factoryName});
        } else {
            SetLoggerFactory(LogLoggerFactories().Create("TLogDefaultLoggerFactory"));
        }
    }
    if (auto debug = props.Find("applog.configDebug"))
        LogLog().SetInternalDebugging(LogStrToBool(*debug, false));
    if (auto threshold = props.Find("applog.threshold"))
        hierarchy.SetThreshold(TLogLevel::GetLevel(LowerCase(*threshold), TLogLevel::Debug()));
}

void TLogPropertyConfigurator::ConfigureRoot(const TLogProperties& props, TLogHierarchy& hierarchy) {
    const std::string value = props.Value("applog.rootLogger");
    // A missing key and an empty value are treated alike: the root is left as it was.
    if (value.empty()) {
        LogLog().Debug(std::string_view("Couldn't find root logger information. Is this OK?"));
        return;
    }
    TLogRoot& root = *hierarchy.Root();
    std::lock_guard guard(root.Lock());
    ParseLogger(props, root, value, true);
}

void TLogPropertyConfigurator::ConfigureLoggerLine(const TLogProperties& props, TLogHierarchy& hierarchy,
                                                   const std::string& loggerName, const std::string& value) {
    // The factory chosen in ConfigureGlobals makes any logger first named here.
    TLogLogger& logger = *hierarchy.GetLogger(loggerName, LoggerFactory().get());
    std::lock_guard guard(logger.Lock());
    ParseLogger(props, logger, value, false);
    const std::string key = AdditivePrefix + loggerName;
    const std::string additive = props.Value(key);
    LogLog().Debug("Handling %s=\"%s\"", {key, additive});
    // Only a non-empty additive value changes additivity, and LogStrToBool is given true as its
    // fallback for text it cannot read.
    if (!additive.empty()) {
        LogLog().Debug("Setting additivity for \"%s\" to \"%s\"", {loggerName, additive});
        logger.SetAdditive(LogStrToBool(additive, true));
    }
}

void TLogPropertyConfigurator::ConfigureRendererLine(TLogHierarchy& hierarchy, const std::string& className,
                                                     const std::string& value) {
    LogLog().Debug("Rendering class: \"%s\", Rendered class: \"%s\"", {value, className});
    // The rendered class and the renderer must both resolve through their registries; either
    // failure logs an error and skips only this line.
    if (!LogRenderedClasses().IsRegistered(className)) {
        LogLog().Error("Couldn't find rendered class \"%s\"", {className});
        return;
    }
    std::shared_ptr<ILogRenderer> renderer = LogRenderers().Create(value);
    if (!renderer) {
        LogLog().Error("Couldn't create renderer \"%s\"", {value});
        return;
    }
    hierarchy.AddRenderer(LogRenderedClasses().Create(className).get(), std::move(renderer));
}
